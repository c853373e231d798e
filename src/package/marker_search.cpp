/*
 * Finds markers in a ChunkSource one chunk at a time and reads the bytes between a start marker
 * and the first end marker after it. All offsets here are zero-based file offsets.
 */
#include "package/marker_search.h"

#include <algorithm>

std::int64_t find_marker_offset(ChunkSource& source, const Bytes& marker, std::int64_t from,
                                std::int64_t chunk_size) {
  if (marker.empty() || chunk_size <= 0 || from < 0) return not_found;
  const std::int64_t file_size = source.size();
  // With chunks of 10 and a 4-byte marker, the overlap is 3 and the step is 7. Chunks then cover
  // 0–9 and 7–16, so a marker at 8–11 falls wholly in the second chunk.
  const auto overlap = static_cast<std::int64_t>(marker.size()) - 1;
  const std::int64_t step = std::max<std::int64_t>(chunk_size - overlap, 1);
  for (std::int64_t offset = from; offset < file_size; offset += step) {
    // The last chunk is cut to the bytes left in the file.
    const Bytes chunk = source.read_at(offset, std::min(chunk_size, file_size - offset));
    if (chunk.empty()) return not_found;
    const std::int64_t hit = find_bytes(chunk, marker);
    // find_bytes counts from 1, so a hit of 1 in the chunk at offset 0 gives file offset 0.
    if (hit != not_found) return offset + hit - 1;
    // Stops once a chunk reached the end, so the overlap at the tail is not searched again.
    if (offset + static_cast<std::int64_t>(chunk.size()) >= file_size) break;
  }
  return not_found;
}

Bytes find_section_between_markers(ChunkSource& source, const Bytes& start_marker,
                                   const Bytes& end_marker, std::int64_t chunk_size) {
  if (start_marker.empty() || end_marker.empty() || chunk_size <= 0) return {};
  const std::int64_t start = find_marker_offset(source, start_marker, 0, chunk_size);
  if (start == not_found) return {};
  const std::int64_t section_begin = start + static_cast<std::int64_t>(start_marker.size());
  // An end marker standing before the start marker does not count.
  const std::int64_t end =
      find_marker_offset(source, end_marker, section_begin, chunk_size);
  // An end marker right after the start marker leaves nothing between them, which reads as no
  // section.
  if (end == not_found || end == section_begin) return {};
  // The whole section is read in one call, however large it is.
  return source.read_at(section_begin, end - section_begin);
}
