#pragma once
// Bits in Deflate's order: each byte from its lowest bit up. Keeps up to 64 bits in
// hand; the bits above the count are the stream's next bits or zero, so a peek past
// the count near the end of the input reads zeros.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"

namespace archiver {

class LsbBitReader {
 public:
  explicit LsbBitReader(InputBuffer& input) : input_(input) {}
  LsbBitReader(const LsbBitReader&) = delete;
  LsbBitReader& operator=(const LsbBitReader&) = delete;
  ~LsbBitReader() { input_.consume(static_cast<std::size_t>(next_ - start_)); }

  // Tops the bits in hand up to at least 56 while the input lasts.
  void refill() {
    static_assert(std::endian::native == std::endian::little, "the word load assumes little-endian");
    if (end_ - next_ >= 8) {
      std::uint64_t word;
      std::memcpy(&word, next_, 8);
      bits_ |= word << count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    refill_slowly();
  }
  unsigned count() const { return count_; }
  std::uint32_t peek(unsigned n) const { return static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1)); }
  void skip(unsigned n) {
    bits_ >>= n;
    count_ -= n;
  }
  // n <= 32 bits, refilling as needed; the input ending first is a data error.
  std::uint32_t take(unsigned n) {
    if (count_ < n) {
      refill();
      if (count_ < n) throw_data_error("Deflate input ended early");
    }
    const std::uint32_t v = peek(n);
    skip(n);
    return v;
  }
  void align_to_byte() { skip(count_ & 7); }
  // After align_to_byte: size whole bytes, from the bits in hand first.
  void read_bytes(std::uint8_t* out, std::size_t size);

 private:
  void refill_slowly();

  InputBuffer& input_;
  const std::uint8_t* start_ = nullptr;  // the span of the input buffer in use
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;
};

}  // namespace archiver
