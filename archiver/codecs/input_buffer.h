#pragma once
// A decoder's view of one input: a fixed buffer refilled from the source stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/in_stream.h"

namespace archiver {

class InputBuffer {
 public:
  static constexpr std::size_t default_capacity = 1 << 18;

  explicit InputBuffer(InStreamPtr source, std::size_t capacity = default_capacity);
  // All of the input already in memory: served from these bytes, with no copy.
  explicit InputBuffer(std::vector<std::uint8_t> bytes);

  // Buffered bytes not consumed yet; refills when none are left. Empty only at the end.
  std::span<const std::uint8_t> peek();
  void consume(std::size_t count) { pos_ += count; }
  // Next byte, or throws data_error when the input has ended.
  std::uint8_t read_byte();
  // Fills out completely, or throws data_error when the input ends first.
  void read_exact(std::uint8_t* out, std::size_t size);
  // Up to size bytes, fewer only at the end of the input.
  std::size_t read(std::uint8_t* out, std::size_t size);

 private:
  InStreamPtr source_;
  // Not zero-filled: a decoder set up per small folder would pay for it each time.
  std::unique_ptr<std::uint8_t[]> storage_;
  std::vector<std::uint8_t> owned_;  // all of the input, when it came in memory
  std::uint8_t* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

}  // namespace archiver
