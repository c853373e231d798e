/*
 * Serves a decoder's input from one buffer: peek shows the bytes not yet consumed and refills the
 * whole buffer from the source only once all are consumed, while read_byte, read and read_exact
 * build on peek and consume. After one short read the source is never asked again, so peek stays
 * empty from then on.
 */
#include "codecs/input_buffer.h"

#include <algorithm>
#include <cstring>

#include "codecs/codec_error.h"

namespace archiver {

InputBuffer::InputBuffer(InStreamPtr source, std::size_t capacity)
    : source_(std::move(source)),
      storage_(std::make_unique_for_overwrite<std::uint8_t[]>(capacity)),
      buffer_(storage_.get()),
      capacity_(capacity) {}

InputBuffer::InputBuffer(std::vector<std::uint8_t> bytes)
    : owned_(std::move(bytes)), buffer_(owned_.data()), capacity_(owned_.size()), end_(capacity_), at_end_(true) {}

std::span<const std::uint8_t> InputBuffer::peek() {
  if (pos_ == end_ && !at_end_) {
    pos_ = 0;
    // The in-memory constructor starts with at_end_ set, so it never reaches this read.
    end_ = source_->read(buffer_, capacity_);
    // A short read means the source has ended; never ask it again.
    if (end_ < capacity_) at_end_ = true;
  }
  return {buffer_ + pos_, end_ - pos_};
}

std::uint8_t InputBuffer::read_byte() {
  const auto available = peek();
  if (available.empty()) throw_data_error("input ended early");
  consume(1);
  return available[0];
}

void InputBuffer::read_exact(std::uint8_t* out, std::size_t size) {
  if (read(out, size) != size) throw_data_error("input ended early");
}

std::size_t InputBuffer::read(std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const auto available = peek();
    if (available.empty()) break;
    const std::size_t n = std::min(available.size(), size - done);
    std::memcpy(out + done, available.data(), n);
    consume(n);
    done += n;
  }
  return done;
}

}  // namespace archiver
