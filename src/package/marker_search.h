#pragma once
// Finds the field between two markers in a file of any size, holding one chunk at a time.
#include <cstdint>

#include "platform/bytes.h"

constexpr std::int64_t marker_search_chunk_size = 15'728'640;

// Sequential and positioned reads of one open file.
class ChunkSource {
 public:
  virtual ~ChunkSource() = default;
  virtual std::int64_t size() = 0;
  virtual Bytes read_at(std::int64_t offset, std::int64_t count) = 0;
};

// File offset of the first occurrence of marker at or after offset from, -1 when
// absent. Consecutive chunks overlap by one marker length less one byte, so a marker
// split by a chunk boundary is still found.
std::int64_t find_marker_offset(ChunkSource& source, const Bytes& marker, std::int64_t from = 0,
                                std::int64_t chunk_size = marker_search_chunk_size);

// The bytes between the first start marker and the first end marker after it (both
// searched exactly as given); empty when either is missing, either is empty, or
// nothing stands between them. Consecutive chunks overlap by one marker length less
// one byte, so a marker split by a chunk boundary is still found.
Bytes find_section_between_markers(ChunkSource& source, const Bytes& start_marker,
                                   const Bytes& end_marker,
                                   std::int64_t chunk_size = marker_search_chunk_size);
