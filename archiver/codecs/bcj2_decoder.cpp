/*
 * Reverses x86 BCJ2 from four streams: plain bytes, CALL targets, JMP/Jcc targets and range-coded
 * flags. produce copies main-stream bytes up to and including an E8, E9 or 0F 8x opcode.
 * decode_branch then reads a flag whose probability depends on the opcode and the byte before it.
 * A set flag pulls a big-endian absolute target from the call or jump stream and turns it into the
 * relative little-endian operand that is handed out next. previous_, written_ and the range coder
 * state carry over between calls, so output is produced strictly in order.
 */
#include "codecs/bcj2_decoder.h"

#include <algorithm>
#include <array>

#include "codecs/codec_error.h"
#include "codecs/input_buffer.h"
#include "codecs/read_ahead_stream.h"
#include "codecs/sized_decoder.h"

namespace archiver {
namespace {

constexpr std::size_t side_buffer_size = 1 << 16;
// Below this much output the threads would cost more than they save.
constexpr std::uint64_t read_ahead_threshold = 1 << 20;
constexpr std::size_t read_ahead_buffers = 4;
constexpr unsigned probability_bits = 11;
constexpr std::uint16_t probability_half = 1 << (probability_bits - 1);
constexpr std::uint32_t probability_total = 1u << probability_bits;
constexpr unsigned adapt_shift = 5;
constexpr std::uint32_t range_top = 1u << 24;
constexpr std::size_t range_init_bytes = 5;
constexpr std::size_t jmp_probability = 256;  // after the 256 CALL contexts
constexpr std::size_t jcc_probability = 257;
constexpr std::size_t operand_size = 4;

// E8 (CALL) and E9 (JMP) both pass the 0xFE mask; 0F 80..0F 8F is a conditional jump, so it needs
// the previous byte.
bool is_branch(std::uint8_t previous, std::uint8_t b) {
  return (b & 0xFE) == 0xE8 || (previous == 0x0F && (b & 0xF0) == 0x80);
}

class Bcj2Decoder final : public SizedDecoder {
 public:
  Bcj2Decoder(std::vector<InStreamPtr> inputs, std::uint64_t unpack_size)
      : SizedDecoder(unpack_size),
        main_(std::move(inputs[0])),
        call_(std::move(inputs[1]), side_buffer_size),
        jump_(std::move(inputs[2]), side_buffer_size),
        flags_(std::move(inputs[3]), side_buffer_size) {
    probabilities_.fill(probability_half);
  }

 protected:
  std::size_t produce(std::uint8_t* out, std::size_t size) override {
    // A pending converted operand is drained before any further main-stream byte.
    if (operand_pos_ < operand_.size()) {
      const std::size_t n = std::min(size, operand_.size() - operand_pos_);
      std::copy_n(operand_.begin() + static_cast<std::ptrdiff_t>(operand_pos_), n, out);
      operand_pos_ += n;
      written_ += n;
      return n;
    }
    const auto available = main_.peek();
    if (available.empty()) throw_data_error("BCJ2 main stream ended early");
    const std::size_t limit = std::min(size, available.size());
    std::size_t n = 0;
    std::uint8_t previous = previous_;
    bool branch = false;
    // Stops right after a branch opcode so that its operand is decoded before anything else is
    // output.
    while (n < limit) {
      const std::uint8_t b = available[n];
      out[n++] = b;
      if (is_branch(previous, b)) {
        branch = true;
        break;
      }
      previous = b;
    }
    main_.consume(n);
    written_ += n;
    previous_ = previous;
    // An opcode that ends the stream has no flag.
    if (branch && remaining() > n) decode_branch(out[n - 1]);
    return n;
  }

 private:
  void decode_branch(std::uint8_t opcode) {
    // CALL probabilities are indexed by the byte before the E8 (0..255); E9 and every Jcc each
    // share one slot, 256 and 257.
    const std::size_t index = opcode == 0xE8 ? previous_ : opcode == 0xE9 ? jmp_probability : jcc_probability;
    if (!decode_flag(probabilities_[index])) {
      // An unconverted opcode just becomes the previous byte; its operand then follows as ordinary
      // main-stream bytes.
      previous_ = opcode;
      return;
    }
    std::array<std::uint8_t, operand_size> target;
    (opcode == 0xE8 ? call_ : jump_).read_exact(target.data(), target.size());
    const std::uint32_t absolute = (std::uint32_t{target[0]} << 24) | (std::uint32_t{target[1]} << 16) |
                                   (std::uint32_t{target[2]} << 8) | target[3];
    // Relative to the end of the operand; positions are 32-bit as the encoder counts them.
    const std::uint32_t relative = absolute - static_cast<std::uint32_t>(written_ + operand_size);
    // Example: absolute 0x1000 with written_ 0x0FF0 gives 0x1000 - 0x0FF4 = 0x0C, stored as 0C 00
    // 00 00.
    for (std::size_t i = 0; i < operand_size; ++i)
      operand_[i] = static_cast<std::uint8_t>(relative >> (8 * i));
    operand_pos_ = 0;
    // The operand's last byte becomes the context for checking the next opcode.
    previous_ = operand_[operand_size - 1];
  }

  bool decode_flag(std::uint16_t& probability) {
    if (!coder_started_) {
      // The coder is primed with five flag bytes on the first flag, not at construction, so data
      // without branches never reads the flag stream.
      for (std::size_t i = 0; i < range_init_bytes; ++i) code_ = (code_ << 8) | flags_.read_byte();
      coder_started_ = true;
    }
    // Normalising one byte at a time keeps range_ at or above 2^24 before each split.
    if (range_ < range_top) {
      range_ <<= 8;
      code_ = (code_ << 8) | flags_.read_byte();
    }
    const std::uint32_t bound = (range_ >> probability_bits) * probability;
    // A zero bit keeps the lower part and raises the probability by 1/32 of its distance to 2048;
    // a one keeps the upper part and lowers it by 1/32 of itself.
    if (code_ < bound) {
      range_ = bound;
      probability = static_cast<std::uint16_t>(probability + ((probability_total - probability) >> adapt_shift));
      return false;
    }
    range_ -= bound;
    code_ -= bound;
    probability = static_cast<std::uint16_t>(probability - (probability >> adapt_shift));
    return true;
  }

  InputBuffer main_;
  InputBuffer call_;
  InputBuffer jump_;
  InputBuffer flags_;
  std::array<std::uint16_t, 258> probabilities_{};
  std::uint32_t range_ = 0xFFFFFFFF;
  std::uint32_t code_ = 0;
  bool coder_started_ = false;
  std::uint8_t previous_ = 0;
  std::uint64_t written_ = 0;
  std::array<std::uint8_t, operand_size> operand_{};
  std::size_t operand_pos_ = operand_size;  // operand_ bytes still to hand out
};

}  // namespace

InStreamPtr make_bcj2_decoder(std::vector<InStreamPtr> inputs, std::uint64_t unpack_size) {
  if (inputs.size() != 4) throw_data_error("BCJ2 needs four inputs");
  // Each input is decoded on a thread of its own, as far ahead as a few buffers, while
  // this thread filters, checks and writes.
  if (unpack_size >= read_ahead_threshold) {
    inputs[0] = make_read_ahead_stream(std::move(inputs[0]), InputBuffer::default_capacity, read_ahead_buffers);
    for (std::size_t i = 1; i < inputs.size(); ++i)
      inputs[i] = make_read_ahead_stream(std::move(inputs[i]), side_buffer_size, read_ahead_buffers);
  }
  return std::make_unique<Bcj2Decoder>(std::move(inputs), unpack_size);
}

}  // namespace archiver
