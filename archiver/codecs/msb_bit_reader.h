#pragma once
// Bits in BZip2's order: each byte from its highest bit down. Up to 64 bits in hand,
// the newest lowest; a peek past the end of the input reads zeros.
#include <cstddef>
#include <cstdint>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"

namespace archiver {

class MsbBitReader {
 public:
  explicit MsbBitReader(InputBuffer& input) : input_(input) {}
  MsbBitReader(const MsbBitReader&) = delete;
  MsbBitReader& operator=(const MsbBitReader&) = delete;
  ~MsbBitReader() { input_.consume(static_cast<std::size_t>(next_ - start_)); }

  void refill() {
    while (count_ <= 56) {
      if (next_ == end_ && !next_span()) return;
      bits_ = (bits_ << 8) | *next_++;
      count_ += 8;
    }
  }
  unsigned count() const { return count_; }
  // n <= 32.
  std::uint32_t peek(unsigned n) const {
    const std::uint64_t v = n <= count_ ? bits_ >> (count_ - n) : bits_ << (n - count_);
    return static_cast<std::uint32_t>(v & ((std::uint64_t{1} << n) - 1));
  }
  void skip(unsigned n) { count_ -= n; }
  std::uint32_t take(unsigned n) {
    if (count_ < n) {
      refill();
      if (count_ < n) throw_data_error("BZip2 input ended early");
    }
    const std::uint32_t v = peek(n);
    skip(n);
    return v;
  }
  void align_to_byte() { count_ &= ~7u; }
  // True at the end of the input, with no whole byte in hand.
  bool at_end() {
    if (count_ >= 8) return false;
    refill();
    return count_ < 8;
  }

 private:
  bool next_span() {
    input_.consume(static_cast<std::size_t>(next_ - start_));
    const auto span = input_.peek();
    start_ = next_ = span.data();
    end_ = next_ + span.size();
    return next_ != end_;
  }

  InputBuffer& input_;
  const std::uint8_t* start_ = nullptr;
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t bits_ = 0;
  unsigned count_ = 0;
};

}  // namespace archiver
