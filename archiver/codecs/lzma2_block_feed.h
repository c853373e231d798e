#pragma once
// The first block of an LZMA2 stream that can only be read in order, handed to its
// decoder as it is read, while a bounded look-ahead of whole chunks watches for the
// next block: once that is seen, the blocks after can go to other threads.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "codecs/input_buffer.h"
#include "codecs/lzma2_block.h"
#include "core/in_stream.h"

namespace archiver {

class Lzma2BlockFeed final : public InStream {
 public:
  // input stays the caller's; once the block's end is seen, the feed reads no more of it.
  Lzma2BlockFeed(InputBuffer& input, std::uint64_t want_total) : input_(input), want_total_(want_total) {}

  // Reads whole chunks until ahead bytes wait unread or the block's end is seen.
  void look_ahead(std::size_t ahead);
  // The block's end has been seen: end() tells how, chunk_total() its size.
  bool complete() const { return complete_; }
  Lzma2Block::End end() const { return end_; }
  std::uint64_t chunk_total() const { return chunk_total_; }

  std::size_t read(std::uint8_t* out, std::size_t size) override;

 private:
  void read_chunk();

  InputBuffer& input_;
  const std::uint64_t want_total_;
  std::deque<std::vector<std::uint8_t>> pieces_;  // read, not yet handed out
  std::size_t front_pos_ = 0;
  std::size_t queued_ = 0;
  std::uint64_t chunk_total_ = 0;
  bool first_ = true;
  bool complete_ = false;
  Lzma2Block::End end_ = Lzma2Block::End::last;
};

}  // namespace archiver
