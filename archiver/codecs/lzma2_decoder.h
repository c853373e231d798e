#pragma once
#include <cstdint>
#include <vector>

#include "core/in_stream.h"

namespace archiver {

// properties: the one byte of the 7z LZMA2 coder that encodes the dictionary size.
InStreamPtr make_lzma2_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                               std::uint64_t unpack_size);

}  // namespace archiver
