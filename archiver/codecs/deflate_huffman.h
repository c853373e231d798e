#pragma once
// A canonical Huffman code of Deflate, read from an LsbBitReader: codes up to
// fast_bits long come from one table look-up, longer ones are walked length by length.
#include <cstddef>
#include <cstdint>

#include "codecs/lsb_bit_reader.h"

namespace archiver {

class DeflateHuffman {
 public:
  static constexpr unsigned max_bits = 15;
  static constexpr std::size_t max_symbols = 288;

  // lengths[i]: the code length of symbol i, 0 for none. An over-subscribed set is a
  // data error; an incomplete one is taken, and its missing codes fail when read.
  void build(const std::uint8_t* lengths, std::size_t count);

  unsigned decode(LsbBitReader& in) const {
    if (in.count() < max_bits) in.refill();
    const std::uint16_t entry = fast_[in.peek(fast_bits)];
    const unsigned length = entry & 0xF;
    if (length != 0 && length <= in.count()) {
      in.skip(length);
      return entry >> 4;
    }
    return decode_slowly(in);
  }

 private:
  static constexpr unsigned fast_bits = 10;

  unsigned decode_slowly(LsbBitReader& in) const;

  std::uint16_t fast_[1 << fast_bits] = {};  // symbol << 4 | length; length 0: not here
  std::uint16_t count_[max_bits + 1] = {};
  std::uint16_t sorted_[max_symbols] = {};  // symbols by code length, then value
};

}  // namespace archiver
