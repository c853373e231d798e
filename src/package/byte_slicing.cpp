#include "package/byte_slicing.h"

#include <algorithm>

Bytes extract_bytes_between_markers(const Bytes& data, const Bytes& start_marker,
                                    const Bytes& end_marker, const SliceBounds& bounds) {
  const auto size = static_cast<std::int64_t>(data.size());

  std::int64_t begin = 1;
  if (bounds.start_position) {
    begin = *bounds.start_position + 1;
  } else if (!start_marker.empty()) {
    const std::int64_t found = find_bytes(data, start_marker);
    // A missing section must read as empty, whatever its end marker does.
    if (found == not_found) return {};
    begin = found + static_cast<std::int64_t>(start_marker.size()) + bounds.start_offset;
  }
  begin = std::max<std::int64_t>(begin, 1);
  if (begin > size) return {};
  // Searched in place: a large record is not copied to find its section's end.
  const std::int64_t rest_size = size - (begin - 1);

  std::int64_t length = 0;
  if (bounds.end_position) {
    length = *bounds.end_position - 1;
  } else {
    const std::int64_t end_found = find_bytes(data, end_marker, begin);  // -1 for an empty marker too
    length = (end_found == not_found ? not_found : end_found - begin + 1) - 1 + bounds.end_offset;
  }
  length = std::clamp<std::int64_t>(length, 0, rest_size);
  const auto from = data.begin() + (begin - 1);
  return Bytes(from, from + length);
}
