/*
 * Measures the executable image by finding the marker followed by byte 01, searching from offset
 * zero.
 */
#include "engine/marker_prefix.h"

namespace {

constexpr std::uint8_t marker_terminator = 0x01;

}  // namespace

std::int64_t prefix_length_before_marker(ChunkSource& source, const Bytes& marker, std::int64_t chunk_size) {
  if (marker.empty()) return not_found;
  Bytes pattern = marker;
  pattern.push_back(marker_terminator);
  const std::int64_t offset = find_marker_offset(source, pattern, 0, chunk_size);
  if (offset == not_found) return not_found;
  // A marker at offset 0 gives 0, never -1, which means absent.
  return offset > 0 ? offset - 1 : 0;
}
