/*
 * Reads, replaces and appends named sections in a byte buffer. The start marker is the name plus
 * 01, and the end marker is the name plus "end". A write first reads the section, then either
 * splices new content into that first section or appends a new one.
 */
#include "package/named_section.h"

#include "package/byte_slicing.h"

namespace {

const Bytes section_start_byte{0x01};
const Bytes section_end_word{'e', 'n', 'd'};
// A section with empty content reads as absent, so an empty value is stored as these bytes to make
// it read back as present.
const Bytes empty_content_stand_in{0x01, 0x02, 0x03};

Bytes start_marker_of(const Bytes& name) { return concat_bytes({&name, &section_start_byte}); }
Bytes end_marker_of(const Bytes& name) { return concat_bytes({&name, &section_end_word}); }

}  // namespace

bool read_named_section(const Bytes& data, const Bytes& name, Bytes& out) {
  // For the data "N" 01 "abc" "Nend" with name "N", the content begins at 1-based position 3 and
  // the end marker at 6, giving "abc".
  Bytes content = extract_bytes_between_markers(data, start_marker_of(name), end_marker_of(name));
  if (content.empty()) return false;
  out = std::move(content);
  return true;
}

bool write_named_section(const Bytes& data, const Bytes& name, const Bytes& value, Bytes& out,
                         bool append) {
  const Bytes& stored = value.empty() ? empty_content_stand_in : value;
  const Bytes start_marker = start_marker_of(name);
  Bytes old_content;
  // An absent section returns false whether it was appended or left out.
  if (!read_named_section(data, name, old_content)) {
    out = append ? append_named_section(data, name, stored) : data;
    return false;
  }
  // Replace this section's content only: the same bytes may stand elsewhere too.
  const auto content_begin =
      static_cast<std::size_t>(find_bytes(data, start_marker) - 1) + start_marker.size();
  Bytes result(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(content_begin));
  result.insert(result.end(), stored.begin(), stored.end());
  // The bytes after the old content, from its end marker on, are kept unchanged.
  result.insert(result.end(), data.begin() + static_cast<std::ptrdiff_t>(content_begin + old_content.size()),
                data.end());
  out = std::move(result);
  return true;
}

Bytes append_named_section(const Bytes& data, const Bytes& name, const Bytes& value) {
  // No check is made for an existing section of that name, so a second one may be added after the
  // first.
  return concat_bytes({&data, &name, &section_start_byte, &value, &name, &section_end_word});
}
