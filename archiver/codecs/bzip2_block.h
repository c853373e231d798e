#pragma once
// One BZip2 block up to its Burrows-Wheeler transform: the Huffman-coded MTF/RLE2
// symbols read, the transform's vector set up for walking (see next_byte).
#include <cstdint>
#include <memory>

#include "codecs/msb_bit_reader.h"

namespace archiver {

class Bzip2Block {
 public:
  // max_size: the stream's block size, 100,000 times its level.
  explicit Bzip2Block(std::uint32_t max_size);

  // Reads the block after its magic and CRC (the caller's); data errors throw.
  void read(MsbBitReader& in);
  std::uint32_t size() const { return size_; }
  // The block's bytes in order, before the final run-length decoding; size() of them.
  std::uint8_t next_byte() {
    position_ = links_[position_];
    const auto b = static_cast<std::uint8_t>(position_);
    position_ >>= 8;
    return b;
  }

 private:
  void read_symbols(MsbBitReader& in);
  void link_transform(std::uint32_t origin);

  std::uint32_t max_size_;
  std::unique_ptr<std::uint32_t[]> links_;  // byte in the low 8 bits, next index above
  std::uint32_t size_ = 0;
  std::uint32_t position_ = 0;
  std::uint32_t byte_counts_[256] = {};
};

}  // namespace archiver
