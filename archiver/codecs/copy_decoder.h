/*
 * Factory for a decoder that passes stored bytes through unchanged.
 */
#pragma once
#include <cstdint>

#include "core/in_stream.h"

namespace archiver {

InStreamPtr make_copy_decoder(InStreamPtr input, std::uint64_t unpack_size);

}  // namespace archiver
