#pragma once
// Base of every decoder: hands out exactly unpack_size bytes, no more, and turns an
// input that ends early into data_error instead of a short stream.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/in_stream.h"

namespace archiver {

class SizedDecoder : public InStream {
 public:
  explicit SizedDecoder(std::uint64_t unpack_size) : remaining_(unpack_size) {}
  std::size_t read(std::uint8_t* out, std::size_t size) final;
  std::span<const std::uint8_t> read_view(std::uint8_t* scratch, std::size_t size) final;

 protected:
  std::uint64_t remaining() const { return remaining_; }
  // Writes between 1 and size bytes (size >= 1, never beyond the unpack size) or throws.
  virtual std::size_t produce(std::uint8_t* out, std::size_t size) = 0;
  // Like produce, but may lend the bytes from the decoder's own memory until its next call.
  virtual std::span<const std::uint8_t> produce_view(std::uint8_t* scratch, std::size_t size) {
    return {scratch, produce(scratch, size)};
  }
  // produce for a decoder whose bytes live in its own memory: copies what produce_view lends.
  std::size_t copy_lent_bytes(std::uint8_t* out, std::size_t size) {
    const auto lent = produce_view(out, size);
    if (lent.data() != out) std::memcpy(out, lent.data(), lent.size());
    return lent.size();
  }

 private:
  std::uint64_t remaining_;
};

}  // namespace archiver
