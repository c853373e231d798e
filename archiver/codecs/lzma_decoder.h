#pragma once
#include <cstdint>
#include <vector>

#include "core/in_stream.h"

namespace archiver {

// properties: the five bytes of the 7z LZMA coder (lc/lp/pb byte, dictionary size).
InStreamPtr make_lzma_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                              std::uint64_t unpack_size);

}  // namespace archiver
