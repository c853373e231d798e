/*
 * Hands the first block's chunks to its decoder through read, while look_ahead reads whole chunks
 * ahead of it. Both go through read_chunk, which appends each chunk, header included, to the last
 * piece of a queue and stops for good once the block's end is seen. queued_ counts bytes read but
 * not yet handed out, across all pieces.
 */
#include "codecs/lzma2_block_feed.h"

#include <algorithm>
#include <cstring>

namespace archiver {
namespace {

// Chunks are gathered into pieces of about this size: few allocations, little waste.
constexpr std::size_t piece_size = 1 << 18;
constexpr std::size_t largest_chunk = (1 << 16) + 6;

}  // namespace

void Lzma2BlockFeed::read_chunk() {
  // Enough output is claimed, so the block ends here without reading another control byte, and
  // end_ stays last.
  if (chunk_total_ >= want_total_) {
    complete_ = true;
    return;
  }
  if (pieces_.empty() || pieces_.back().size() >= piece_size) {
    pieces_.emplace_back();
    // A small stream's piece is no larger than its output may need.
    pieces_.back().reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(piece_size, want_total_ - chunk_total_) + largest_chunk));
  }
  std::vector<std::uint8_t>& piece = pieces_.back();
  const std::size_t before = piece.size();
  const ChunkRead read = read_lzma2_chunk(input_, piece, first_, chunk_total_);
  first_ = false;
  queued_ += piece.size() - before;
  if (read == ChunkRead::chunk) return;
  // A next_block control byte is left unread in input_ for whoever reads on.
  complete_ = true;
  end_ = read == ChunkRead::next_block ? Lzma2Block::End::next_block : Lzma2Block::End::last;
}

void Lzma2BlockFeed::look_ahead(std::size_t ahead) {
  while (!complete_ && queued_ < ahead) read_chunk();
}

std::size_t Lzma2BlockFeed::read(std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    if (queued_ == 0) {
      if (complete_) break;
      read_chunk();
      continue;
    }
    std::vector<std::uint8_t>& front = pieces_.front();
    const std::size_t n = std::min(size - done, front.size() - front_pos_);
    std::memcpy(out + done, front.data() + front_pos_, n);
    front_pos_ += n;
    done += n;
    queued_ -= n;
    if (front_pos_ == front.size()) {
      pieces_.pop_front();
      front_pos_ = 0;
    }
  }
  return done;
}

}  // namespace archiver
