#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/in_stream.h"

namespace archiver {

// 7zAES: AES-256-CBC over whole blocks; the unpack size cuts off the padding.
InStreamPtr make_aes_decoder(const std::vector<std::uint8_t>& properties, InStreamPtr input,
                             std::uint64_t unpack_size, const std::u16string& password);

}  // namespace archiver
