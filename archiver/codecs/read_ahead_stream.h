#pragma once
// A stream whose source is read on a thread of its own, a few buffers ahead of the
// reader: the coders behind it decode while the reader's side filters and writes.
#include <cstddef>

#include "core/in_stream.h"

namespace archiver {

// Hands out the source's bytes in order, and its error after the bytes before it.
// Where no thread can be started, reads the source directly.
InStreamPtr make_read_ahead_stream(InStreamPtr source, std::size_t buffer_size, std::size_t buffers);

}  // namespace archiver
