#pragma once
// The general slicing operation under the named sections, also used directly by
// callers that cut a fixed prefix off a buffer.
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

struct SliceBounds {
  std::optional<std::int64_t> start_position;  // skip this many bytes; the start marker is then unused
  std::optional<std::int64_t> end_position;    // the slice is end_position - 1 bytes long
  std::int64_t start_offset = 0;               // added to the begin found by the start marker
  std::int64_t end_offset = 0;                 // added to the length found by the end marker
};

// The bytes after the first start marker up to the first end marker after it. An empty
// start marker begins at the first byte; a start marker that is absent gives an empty
// slice; an absent or empty end marker gives end_offset - 2 bytes (so, with no offset,
// nothing).
Bytes extract_bytes_between_markers(const Bytes& data, const Bytes& start_marker,
                                    const Bytes& end_marker = {}, const SliceBounds& bounds = {});
