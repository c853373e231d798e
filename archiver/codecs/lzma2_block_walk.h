#pragma once
// Finds where LZMA2 blocks lie in a file from their chunk headers alone: each header
// gives its chunk's packed size, so the walk skips from header to header and reads
// none of the data.
#include <cstdint>

#include "codecs/lzma2_block.h"
#include "core/random_access_file.h"

namespace archiver {

struct Lzma2Extent {
  std::uint64_t offset = 0;       // of its first chunk header
  std::uint64_t packed_size = 0;  // its chunks, headers included
  std::uint64_t chunk_total = 0;  // unpacked size its headers claim
  Lzma2Block::End end = Lzma2Block::End::last;
};

// The block that starts at offset, up to want_total bytes of output's worth, its
// chunks ending at end at the latest. Sizes are the headers' word: a header that lies
// or runs past end is left to the decoder, which reports the damage where it lies.
Lzma2Extent walk_lzma2_block(RandomAccessFile& file, std::uint64_t offset, std::uint64_t end,
                             std::uint64_t want_total);

}  // namespace archiver
