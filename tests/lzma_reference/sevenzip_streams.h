#pragma once
// Raw LZMA and LZMA2 streams made by 7zz: written as a 7z archive with its header left
// unpacked, so the one packed stream runs from byte 32 to the next header.
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/lzma_core.h"

namespace lzma_reference {

using Bytes = std::vector<std::uint8_t>;

struct LzmaStream {
  Bytes properties;  // the five bytes of the 7z LZMA coder
  Bytes packed;
};

// Empty packed bytes when 7zz failed.
LzmaStream sevenzip_lzma(const Bytes& data, archiver::LzmaProperties properties,
                         std::uint32_t dictionary_size, bool end_mark);
// method_options: what follows "-m0=LZMA2:", e.g. "d=1m:c=256k"; threads as -mmt.
Bytes sevenzip_lzma2(const Bytes& data, const std::string& method_options, unsigned threads = 1);

}  // namespace lzma_reference
