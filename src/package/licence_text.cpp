#include "package/licence_text.h"

#include "package/named_section.h"
#include "package/package_texts.h"

Text licence_text_of(const Bytes& data_ini) {
  Bytes content;
  if (!read_named_section(data_ini, to_bytes(licence_section_name), content)) return {};
  return to_text(content);
}
