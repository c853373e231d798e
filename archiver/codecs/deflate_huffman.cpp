/*
 * Builds the canonical Huffman tables that DeflateHuffman::decode reads, and decodes codes too
 * long for the fast table. build counts codes per length, rejects over-subscribed sets, sorts
 * symbols by length then value into sorted_, and fills fast_ for codes up to fast_bits long;
 * decode_slowly walks count_ and sorted_ one bit at a time.
 */
#include "codecs/deflate_huffman.h"

#include <algorithm>

namespace archiver {
namespace {

// Reverses the low length bits: code 6 (110) of length 3 gives 3 (011).
unsigned reverse_bits(unsigned code, unsigned length) {
  unsigned r = 0;
  for (unsigned i = 0; i < length; ++i, code >>= 1) r = (r << 1) | (code & 1);
  return r;
}

}  // namespace

void DeflateHuffman::build(const std::uint8_t* lengths, std::size_t count) {
  if (count > max_symbols) throw_data_error("too many Huffman symbols");
  std::fill(std::begin(count_), std::end(count_), std::uint16_t{0});
  std::fill(std::begin(fast_), std::end(fast_), std::uint16_t{0});
  for (std::size_t i = 0; i < count; ++i) {
    if (lengths[i] > max_bits) throw_data_error("Huffman code too long");
    ++count_[lengths[i]];
  }
  count_[0] = 0;
  // left counts unused codes: lengths {1, 1, 1} leave 2 - 3 = -1 after length 1 and are refused.
  int left = 1;
  for (unsigned len = 1; len <= max_bits; ++len) {
    left = (left << 1) - count_[len];
    if (left < 0) throw_data_error("over-subscribed Huffman code");
  }
  std::uint16_t offset[max_bits + 2] = {};
  for (unsigned len = 1; len <= max_bits; ++len) offset[len + 1] = offset[len] + count_[len];
  for (std::size_t i = 0; i < count; ++i)
    if (lengths[i] != 0) sorted_[offset[lengths[i]]++] = static_cast<std::uint16_t>(i);

  // Canonical codes in order of length, then symbol; Deflate sends them highest bit
  // first, so the table is indexed by the reversed code.
  unsigned code = 0;
  std::size_t index = 0;
  for (unsigned len = 1; len <= fast_bits; ++len) {
    for (unsigned k = 0; k < count_[len]; ++k, ++code, ++index) {
      const auto entry = static_cast<std::uint16_t>((sorted_[index] << 4) | len);
      // Every slot whose low len bits equal the reversed code gets this entry: for len 3, slot 5
      // also fills 13, 21 and so on.
      for (unsigned slot = reverse_bits(code, len); slot < (1u << fast_bits); slot += 1u << len)
        fast_[slot] = entry;
    }
    code <<= 1;
  }
}

unsigned DeflateHuffman::decode_slowly(LsbBitReader& in) const {
  const std::uint32_t bits = in.peek(max_bits);
  // first is the smallest code of length len, and index is where that length's symbols start in
  // sorted_.
  int code = 0, first = 0, index = 0;
  for (unsigned len = 1; len <= max_bits; ++len) {
    code |= static_cast<int>((bits >> (len - 1)) & 1);
    const int n = count_[len];
    if (code < first + n) {
      if (len > in.count()) throw_data_error("Deflate input ended early");
      in.skip(len);
      return sorted_[index + code - first];
    }
    index += n;
    first = (first + n) << 1;
    code <<= 1;
  }
  throw_data_error("invalid Huffman code");
}

}  // namespace archiver
