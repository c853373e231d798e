/*
 * Reads the field between two markers in a file on disk, where each marker counts only when a 01
 * byte follows it. The mode field is read with the package's config markers.
 */
#include "package/marker_fields.h"

#include "package/file_chunks.h"
#include "package/marker_search.h"
#include "package/package_texts.h"

namespace {

const Bytes marker_terminator{0x01};

}  // namespace

Bytes read_file_section_between_markers(const Text& path, const Bytes& start_marker,
                                        const Bytes& end_marker) {
  // An empty marker would leave only the 01 byte to search for, so it is refused.
  if (start_marker.empty() || end_marker.empty()) return {};
  FileChunks chunks(path);
  // A file that cannot be opened, or that stays empty, has no field.
  if (!chunks.is_open()) return {};
  // A marker occurrence followed by any byte other than 01 is passed over.
  return find_section_between_markers(chunks, concat_bytes({&start_marker, &marker_terminator}),
                                      concat_bytes({&end_marker, &marker_terminator}));
}

Text read_package_mode(const Text& path) {
  return to_text(read_file_section_between_markers(path, to_bytes(config_field_start_marker),
                                                   to_bytes(config_field_end_marker)));
}
