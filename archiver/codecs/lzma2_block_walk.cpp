#include "codecs/lzma2_block_walk.h"

#include <algorithm>
#include <array>

#include "codecs/lzma2_chunks.h"

namespace archiver {
namespace {

// Read around each header: sparse chunks cost one small read each, dense ones (which
// forged headers may claim) share a read, so the walk never costs more than reading.
constexpr std::size_t window_size = 4096;
constexpr std::size_t largest_header = lzma2::lzma_header_size + 1;

class HeaderWindow {
 public:
  HeaderWindow(RandomAccessFile& file, std::uint64_t end) : file_(file), end_(end) {}

  // The bytes at position, at least largest_header of them unless the data ends first.
  const std::uint8_t* at(std::uint64_t position, std::size_t& available) {
    if (position < start_ || position + largest_header > start_ + size_) {
      start_ = position;
      const std::uint64_t want = std::min<std::uint64_t>(window_size, end_ - position);
      size_ = file_.read_at(position, bytes_.data(), static_cast<std::size_t>(want));
    }
    available = static_cast<std::size_t>(start_ + size_ - position);
    return bytes_.data() + (position - start_);
  }

 private:
  RandomAccessFile& file_;
  const std::uint64_t end_;
  std::array<std::uint8_t, window_size> bytes_{};
  std::uint64_t start_ = 0;
  std::size_t size_ = 0;
};

}  // namespace

Lzma2Extent walk_lzma2_block(RandomAccessFile& file, std::uint64_t offset, std::uint64_t end,
                             std::uint64_t want_total) {
  Lzma2Extent block;
  block.offset = offset;
  HeaderWindow window(file, end);
  std::uint64_t cursor = offset;
  for (bool first = true;; first = false) {
    if (block.chunk_total >= want_total || cursor >= end) break;
    std::size_t available = 0;
    const std::uint8_t* h = window.at(cursor, available);
    if (available == 0) break;
    const std::uint8_t control = h[0];
    if (!first && lzma2::resets_dictionary(control)) {
      block.end = Lzma2Block::End::next_block;
      break;
    }
    // The end mark and unknown controls go to the decoder, which stops there.
    if (control == lzma2::control_end || (control < lzma2::control_lzma_flag && control > lzma2::control_stored)) {
      ++cursor;
      break;
    }
    const std::size_t header = lzma2::chunk_header_size(control);
    if (available < header) {
      cursor = end;
      break;
    }
    const lzma2::ChunkSizes sizes = lzma2::chunk_sizes(h);
    block.chunk_total += sizes.unpacked;
    cursor += header + sizes.packed;
  }
  block.packed_size = std::min(cursor, end) - offset;
  return block;
}

}  // namespace archiver
