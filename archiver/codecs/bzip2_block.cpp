// A BZip2 block, from the format's public descriptions: a bit map of the bytes used,
// 2..6 Huffman tables and which one codes each group of 50 symbols, then the symbols:
// move-to-front indexes, with runs of the front byte as RUNA/RUNB digits.
#include "codecs/bzip2_block.h"

#include <algorithm>
#include <cstring>

#include "codecs/codec_error.h"

namespace archiver {
namespace {

constexpr unsigned max_code_bits = 20;
// Codes of up to 10 bits resolve with one lookup in fast_; longer ones fall back to a scan by
// length.
constexpr unsigned fast_bits = 10;
constexpr unsigned min_tables = 2;
constexpr unsigned max_tables = 6;
constexpr unsigned group_size = 50;
constexpr unsigned max_symbols = 258;  // 256 MTF positions less one, RUNA, RUNB, end of block
constexpr unsigned run_b = 1;  // RUNA is 0

// A canonical code whose codes are read highest bit first.
class Bzip2Huffman {
 public:
  // Counts codes per length, checks that they fit, sorts symbols by length, then assigns canonical
  // codes and fills fast_ for the short ones.
  void build(const std::uint8_t* lengths, unsigned count) {
    std::fill(std::begin(count_), std::end(count_), std::uint16_t{0});
    for (unsigned i = 0; i < count; ++i) ++count_[lengths[i]];
    // left is the number of codes still free at each length; three length-1 codes give 2 - 3 = -1
    // and are rejected.
    int left = 1;
    for (unsigned len = 1; len <= max_code_bits; ++len) {
      left = (left << 1) - count_[len];
      if (left < 0) throw_data_error("over-subscribed BZip2 Huffman code");
    }
    std::uint16_t offset[max_code_bits + 2] = {};
    for (unsigned len = 1; len <= max_code_bits; ++len) offset[len + 1] = offset[len] + count_[len];
    // A counting sort: sorted_ lists symbols by length, with ties kept in symbol order.
    for (unsigned i = 0; i < count; ++i) sorted_[offset[lengths[i]]++] = static_cast<std::uint16_t>(i);
    std::fill(std::begin(fast_), std::end(fast_), std::uint16_t{0});
    std::uint32_t code = 0;
    unsigned index = 0;
    for (unsigned len = 1; len <= max_code_bits; ++len) {
      first_code_[len] = code;
      first_index_[len] = index;
      for (unsigned k = 0; k < count_[len]; ++k, ++code, ++index) {
        if (len > fast_bits) continue;
        const unsigned span = 1u << (fast_bits - len);
        const auto entry = static_cast<std::uint16_t>((sorted_[index] << 5) | len);
        // Every 10-bit index whose top len bits equal the code maps to this entry; the 3-bit code
        // 101 fills the 128 indexes from 640 to 767.
        std::fill_n(fast_ + (code << (fast_bits - len)), span, entry);
      }
      // The first code of the next length is one past the last code of this length, shifted left.
      code <<= 1;
    }
  }

  unsigned decode(MsbBitReader& in) const {
    // Tops up first so that a code of up to 20 bits can be peeked.
    if (in.count() < max_code_bits) in.refill();
    const std::uint16_t entry = fast_[in.peek(fast_bits)];
    const unsigned length = entry & 0x1F;
    // Length 0 marks a code longer than 10 bits; a match longer than the bits held also falls
    // through to the scan.
    if (length != 0 && length <= in.count()) {
      in.skip(length);
      return entry >> 5;
    }
    const std::uint32_t bits = in.peek(max_code_bits);
    for (unsigned len = fast_bits + 1; len <= max_code_bits; ++len) {
      const std::uint32_t code = bits >> (max_code_bits - len);
      // Unsigned wrap turns a code below first_code_ into a huge value, so one compare checks both
      // bounds.
      if (code - first_code_[len] < count_[len]) {
        if (len > in.count()) break;
        in.skip(len);
        return sorted_[first_index_[len] + code - first_code_[len]];
      }
    }
    throw_data_error("invalid BZip2 Huffman code");
  }

 private:
  std::uint16_t fast_[1 << fast_bits] = {};  // symbol << 5 | length; length 0: longer
  std::uint16_t count_[max_code_bits + 1] = {};
  std::uint32_t first_code_[max_code_bits + 1] = {};
  std::uint16_t first_index_[max_code_bits + 1] = {};
  std::uint16_t sorted_[max_symbols] = {};
};

}  // namespace

Bzip2Block::Bzip2Block(std::uint32_t max_size)
    : max_size_(max_size), links_(std::make_unique_for_overwrite<std::uint32_t[]>(max_size)) {}

void Bzip2Block::read(MsbBitReader& in) {
  // Randomised blocks were dropped from the format's writers in 1999.
  if (in.take(1) != 0) throw_unsupported("randomised BZip2 block");
  // origin is the row of the original text among the sorted rotations; it can be checked only once
  // the size is known.
  const std::uint32_t origin = in.take(24);
  read_symbols(in);
  // A block that decodes to no bytes always fails here, since every origin is then out of range.
  if (origin >= size_) throw_data_error("BZip2 block origin out of range");
  link_transform(origin);
}

void Bzip2Block::read_symbols(MsbBitReader& in) {
  // The bytes in use, as a map of 16 ranges of 16.
  std::uint8_t used_bytes[256];
  unsigned used = 0;
  const std::uint32_t ranges = in.take(16);
  for (unsigned r = 0; r < 16; ++r) {
    // Bits are taken highest first, so bit 15 of ranges covers bytes 0..15.
    if (((ranges >> (15 - r)) & 1) == 0) continue;
    const std::uint32_t bits = in.take(16);
    for (unsigned b = 0; b < 16; ++b)
      if ((bits >> (15 - b)) & 1) used_bytes[used++] = static_cast<std::uint8_t>(r * 16 + b);
  }
  if (used == 0) throw_data_error("BZip2 block uses no bytes");
  // RUNA, RUNB, MTF indexes 1..used-1 and end of block make used + 2 symbols.
  const unsigned alphabet = used + 2;
  const unsigned end_of_block = used + 1;

  const unsigned tables = in.take(3);
  if (tables < min_tables || tables > max_tables) throw_data_error("bad BZip2 table count");
  const unsigned selector_count = in.take(15);
  if (selector_count == 0) throw_data_error("BZip2 block without selectors");
  // Selectors come move-to-front coded, each in unary.
  std::unique_ptr<std::uint8_t[]> selectors(new std::uint8_t[selector_count]);
  std::uint8_t order[max_tables] = {0, 1, 2, 3, 4, 5};
  for (unsigned s = 0; s < selector_count; ++s) {
    unsigned j = 0;
    // Unary code: j one-bits and then a zero; j must stay below tables.
    while (in.take(1) != 0)
      if (++j >= tables) throw_data_error("bad BZip2 selector");
    const std::uint8_t table = order[j];
    // Move-to-front: the chosen table goes first and the ones ahead of it shift back by one.
    std::memmove(order + 1, order, j);
    order[0] = table;
    selectors[s] = table;
  }

  Bzip2Huffman codes[max_tables];
  for (unsigned t = 0; t < tables; ++t) {
    std::uint8_t lengths[max_symbols];
    // Lengths are delta-coded: a 5-bit start, then for each symbol pairs 10 (plus one) or 11
    // (minus one) until a 0 bit; every length must stay in 1..20.
    int length = static_cast<int>(in.take(5));
    for (unsigned s = 0; s < alphabet; ++s) {
      for (;;) {
        if (length < 1 || length > static_cast<int>(max_code_bits)) throw_data_error("bad BZip2 code length");
        if (in.take(1) == 0) break;
        length += in.take(1) == 0 ? 1 : -1;
      }
      lengths[s] = static_cast<std::uint8_t>(length);
    }
    codes[t].build(lengths, alphabet);
  }

  std::uint8_t front[256];
  for (unsigned i = 0; i < 256; ++i) front[i] = static_cast<std::uint8_t>(i);
  std::fill(std::begin(byte_counts_), std::end(byte_counts_), 0u);
  std::uint32_t size = 0;
  std::uint32_t run = 0, run_weight = 1;
  unsigned group_left = 0, selector = 0;
  const Bzip2Huffman* code = nullptr;
  for (;;) {
    if (group_left == 0) {
      if (selector == selector_count) throw_data_error("BZip2 block ran out of selectors");
      code = &codes[selectors[selector++]];
      group_left = group_size;
    }
    --group_left;
    const unsigned symbol = code->decode(in);
    // Example: RUNA RUNB RUNA has weights 1, 2, 4 and gives 1 + 4 + 4 = 9 repeats.
    if (symbol <= run_b) {
      // Bijective base 2, lowest digit first: RUNA is 1, RUNB 2 at each place.
      if (run_weight > max_size_) throw_data_error("BZip2 run too long");
      run += run_weight << symbol;
      run_weight <<= 1;
      continue;
    }
    if (run != 0) {
      if (run > max_size_ - size) throw_data_error("BZip2 block overflows its size");
      // A run repeats the byte at the front of the MTF list, which leaves the list unchanged.
      const std::uint8_t b = used_bytes[front[0]];
      byte_counts_[b] += run;
      std::fill_n(links_.get() + size, run, std::uint32_t{b});
      size += run;
      run = 0;
      run_weight = 1;
    }
    if (symbol == end_of_block) break;
    if (size == max_size_) throw_data_error("BZip2 block overflows its size");
    // Symbol k (from 2 up) means MTF index k-1, because index 0 only ever arrives as a run.
    const unsigned index = symbol - 1;
    const std::uint8_t moved = front[index];
    std::memmove(front + 1, front, index);
    front[0] = moved;
    const std::uint8_t b = used_bytes[moved];
    ++byte_counts_[b];
    // For now only the byte is stored; link_transform adds the next index in the upper 24 bits.
    links_[size++] = b;
  }
  size_ = size;
}

void Bzip2Block::link_transform(std::uint32_t origin) {
  // Each byte's position in the sorted column, where the walk goes next.
  std::uint32_t start[256];
  std::uint32_t sum = 0;
  // start[b] is the count of all smaller bytes, which is where byte b's first entry sits in the
  // sorted column.
  for (unsigned b = 0; b < 256; ++b) {
    start[b] = sum;
    sum += byte_counts_[b];
  }
  for (std::uint32_t i = 0; i < size_; ++i) {
    const std::uint8_t b = static_cast<std::uint8_t>(links_[i]);
    // The k-th b in the last column links to the k-th slot of b in the sorted column; the largest
    // block, 900000, is below 2^24, so i << 8 fits.
    links_[start[b]++] |= i << 8;
  }
  // The walk starts from the link stored at the origin row, so the first next_byte gives the
  // block's first byte.
  position_ = links_[origin] >> 8;
}

}  // namespace archiver
