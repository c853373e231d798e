/*
 * Slow paths of the bit reader. Near the end of a buffer fill, bytes go in one at a time, moving
 * on to the input buffer's next fill through consume and peek. Stored data is copied straight from
 * the buffer once the bits in hand are spent.
 */
#include "codecs/lsb_bit_reader.h"

namespace archiver {

void LsbBitReader::refill_slowly() {
  while (count_ <= 56) {
    if (next_ == end_) {
      input_.consume(static_cast<std::size_t>(next_ - start_));
      const auto span = input_.peek();
      start_ = next_ = span.data();
      end_ = next_ + span.size();
      if (next_ == end_) return;
      if (end_ - next_ >= 8) {
        refill();
        return;
      }
    }
    // E.g. count_ 50: this byte fills bits 50-57, count_ becomes 58 and the loop stops.
    bits_ |= std::uint64_t{*next_++} << count_;
    count_ += 8;
  }
}

void LsbBitReader::read_bytes(std::uint8_t* out, std::size_t size) {
  while (size > 0 && count_ >= 8) {
    *out++ = static_cast<std::uint8_t>(bits_);
    skip(8);
    --size;
  }
  // The bits in hand are spent: what lies above them is dropped with them.
  bits_ = 0;
  while (size > 0) {
    if (next_ == end_) {
      input_.consume(static_cast<std::size_t>(next_ - start_));
      const auto span = input_.peek();
      start_ = next_ = span.data();
      end_ = next_ + span.size();
      if (next_ == end_) throw_data_error("Deflate input ended early");
    }
    const std::size_t n = std::min(size, static_cast<std::size_t>(end_ - next_));
    std::memcpy(out, next_, n);
    out += n;
    next_ += n;
    size -= n;
  }
}

}  // namespace archiver
