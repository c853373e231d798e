#pragma once
#include <cstdint>

#include "core/in_stream.h"

namespace archiver {

// Deflate64 differs from Deflate in a 64 KiB window, two more distance codes and a
// length code of 16 extra bits in place of the fixed 258.
enum class DeflateVariant { deflate, deflate64 };

// Raw Deflate or Deflate64 (no zlib or gzip wrapper).
InStreamPtr make_deflate_decoder(DeflateVariant variant, InStreamPtr input, std::uint64_t unpack_size);

}  // namespace archiver
