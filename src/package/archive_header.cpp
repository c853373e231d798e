#include "package/archive_header.h"

#include <algorithm>

#include "platform/ignore_failure.h"
#include "platform/own_file.h"

bool has_archive_header(const Text& path) {
  const Bytes head = read_file_head(path, archive_header_bytes.size());
  return head.size() == archive_header_bytes.size() &&
         std::equal(head.begin(), head.end(), archive_header_bytes.begin());
}

void restore_archive_header(const Text& path) {
  if (has_archive_header(path)) return;
  // Without the header the archiver finds no archive, and the extraction reports it.
  ignore_failure(insert_file_head(path, Bytes(archive_header_bytes.begin(), archive_header_bytes.end())));
}
