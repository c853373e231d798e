#pragma once
#include <cstdint>

#include "core/in_stream.h"

namespace archiver {

// Raw Deflate (no zlib or gzip wrapper) through zlib's inflate.
InStreamPtr make_deflate_decoder(InStreamPtr input, std::uint64_t unpack_size);

}  // namespace archiver
