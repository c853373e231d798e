#pragma once
// LZMA2 streams that reset the dictionary fall into blocks that decode on their own:
// one is read on the caller's thread (headers only looked at) and decoded on another.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include <memory>
#include <span>

#include "codecs/input_buffer.h"
#include "codecs/lzma_core.h"

namespace archiver {

struct Lzma2Block {
  enum class End {
    next_block,  // the next chunk resets the dictionary
    last,        // the stream's end, its damage, or enough output for the unpack size
    oversized,   // grew past its limit; packed holds its whole chunks so far
  };
  std::vector<std::uint8_t> packed;  // its chunks as stored, headers included
  std::uint64_t chunk_total = 0;     // unpacked size its headers claim
  End end = End::next_block;
};

enum class ChunkRead {
  chunk,       // one more chunk of the block
  next_block,  // the next chunk resets the dictionary; left unread
  ended,       // the input's end, an end mark or a control the decoder will refuse
};

// Appends the next chunk of a block to out, header included, and adds its unpacked size
// to chunk_total. first: the block's first chunk, which may reset the dictionary.
ChunkRead read_lzma2_chunk(InputBuffer& input, std::vector<std::uint8_t>& out, bool first,
                           std::uint64_t& chunk_total);

// Reads the chunks of one block from input, or goes on with an oversized one, up to
// want_total bytes of output's worth in all, and stops as oversized after the chunk
// that passes limit. Sizes are taken from the headers, the rest is left to the decoder,
// which reports any damage at the point of the output where it lies.
void read_lzma2_block(InputBuffer& input, Lzma2Block& block, std::uint64_t want_total, std::uint64_t limit);

struct DecodedBlock {
  std::span<const std::uint8_t> bytes;  // in window or in copy
  std::exception_ptr error;             // after bytes, where the data broke
  std::unique_ptr<LzmaCore> window;     // a block no larger than the dictionary stays here
  std::vector<std::uint8_t> copy;       // a larger one, whose window wrapped
};

// Decodes one block, read from input, of up to unpack_size bytes (its whole output; for the last block,
// what is left of the stream), of which its headers claim expected_size. Returns
// early, with no error, once stop is set.
DecodedBlock decode_lzma2_block(std::unique_ptr<InputBuffer> input, std::uint32_t dictionary_size,
                                std::uint64_t unpack_size, std::uint64_t expected_size,
                                const std::atomic<bool>& stop);

}  // namespace archiver
