#pragma once
#include <cstdint>
#include <vector>

#include "core/in_stream.h"

namespace archiver {

// 7z's PPMd: PPMd var.H with 7z's range coder. properties: the model order (2..64)
// and its memory size (32-bit little-endian); others are unsupported.
InStreamPtr make_ppmd_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                              std::uint64_t unpack_size);

}  // namespace archiver
