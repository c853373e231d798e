/*
 * Cuts the licence text out of data.ini's bytes.
 */
#include "package/licence_text.h"

#include "package/data_ini_texts.h"
#include "package/named_section.h"

Text licence_text_of(const Bytes& data_ini) {
  Bytes content;
  // An absent section and one with empty content both give empty text.
  if (!read_named_section(data_ini, to_bytes(licence_section_name), content)) return {};
  return to_text(content);
}
