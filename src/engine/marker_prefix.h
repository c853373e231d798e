#pragma once
// Where the program's own executable image ends: before its mode field's marker.
#include <cstdint>

#include "package/marker_search.h"

constexpr std::int64_t prefix_search_chunk_size = 5'242'880;

// Length of the bytes before the first marker + 01, less the last of them (the zero
// byte between an executable image and its field); -1 when the marker is absent.
// Chunks overlap, so a marker split across two of them is found.
std::int64_t prefix_length_before_marker(ChunkSource& source, const Bytes& marker,
                                         std::int64_t chunk_size = prefix_search_chunk_size);
