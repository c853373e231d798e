#pragma once
// Bounds-checked cursor over header bytes; every read past the end is a damaged header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/archive_error.h"

namespace archiver {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t left() const { return size_ - pos_; }
  bool at_end() const { return pos_ == size_; }

  std::uint8_t byte() {
    need(1);
    return data_[pos_++];
  }
  std::uint32_t uint32() {
    need(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
    pos_ += 4;
    return v;
  }
  std::uint64_t uint64() {
    need(8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
    pos_ += 8;
    return v;
  }
  // 7z's variable-length number: leading one bits of the first byte count the extra bytes.
  std::uint64_t number() {
    const std::uint8_t first = byte();
    std::uint8_t mask = 0x80;
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
      if ((first & mask) == 0) {
        const std::uint64_t high = first & (mask - 1u);
        return value | (high << (8 * i));
      }
      value |= std::uint64_t(byte()) << (8 * i);
      mask >>= 1;
    }
    return value;
  }
  // A number used as a count or index: must not exceed limit.
  std::size_t count(std::uint64_t limit) {
    const std::uint64_t v = number();
    if (v > limit) throw ArchiveError(ErrorKind::data_error, "header count out of range");
    return std::size_t(v);
  }
  const std::uint8_t* take(std::uint64_t n) {
    if (n > left()) fail();
    const std::uint8_t* p = data_ + pos_;
    pos_ += std::size_t(n);
    return p;
  }
  void skip(std::uint64_t n) { take(n); }

  // Bit vector, most significant bit first.
  std::vector<bool> bits(std::size_t n) {
    std::vector<bool> out(n);
    std::uint8_t current = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i % 8 == 0) current = byte();
      out[i] = (current & (0x80 >> (i % 8))) != 0;
    }
    return out;
  }
  // "AllAreDefined" byte, then a bit vector when it is 0.
  std::vector<bool> defined_bits(std::size_t n) {
    if (byte() != 0) return std::vector<bool>(n, true);
    return bits(n);
  }

 private:
  void need(std::size_t n) const {
    if (n > left()) fail();
  }
  [[noreturn]] static void fail() { throw ArchiveError(ErrorKind::data_error, "header is truncated"); }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace archiver
