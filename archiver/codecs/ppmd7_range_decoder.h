#pragma once
// The range decoder 7z's PPMd streams are written with (7z's own, not PPMd's
// original): a 32-bit range topped up a byte at a time below 2^24.
#include <cstdint>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"

namespace archiver::ppmd7 {

class RangeDecoder {
 public:
  explicit RangeDecoder(InputBuffer& input) : input_(input) {
    if (input_.read_byte() != 0) throw_data_error("bad PPMd stream start");
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | input_.read_byte();
    if (code_ == 0xFFFFFFFFu) throw_data_error("bad PPMd stream start");
  }

  // The position of the code within total, which then stays the scale for decode().
  std::uint32_t threshold(std::uint32_t total) { return code_ / (range_ /= total); }
  void decode(std::uint32_t start, std::uint32_t size) {
    code_ -= start * range_;
    range_ *= size;
    normalize();
  }
  // 0 with probability size0 / total.
  unsigned decode_bit(std::uint32_t size0, std::uint32_t total) {
    const std::uint32_t bound = (range_ / total) * size0;
    unsigned bit;
    if (code_ < bound) {
      bit = 0;
      range_ = bound;
    } else {
      bit = 1;
      code_ -= bound;
      range_ -= bound;
    }
    normalize();
    return bit;
  }

 private:
  static constexpr std::uint32_t top = 1u << 24;

  void normalize() {
    while (range_ < top) {
      code_ = (code_ << 8) | input_.read_byte();
      range_ <<= 8;
    }
  }

  InputBuffer& input_;
  std::uint32_t range_ = 0xFFFFFFFFu;
  std::uint32_t code_ = 0;
};

}  // namespace archiver::ppmd7
