// x86 BCJ: CALL (E8) and JMP (E9) operands were turned from relative into absolute
// addresses; turn them back. Which E8/E9 bytes were converted depends on a mask of
// the recent bytes that looked like opcodes, which carries across buffers.
#include "codecs/branch_filters.h"

namespace archiver {
namespace {

constexpr std::size_t instruction_size = 5;  // opcode and a 32-bit operand

bool is_operand_top_byte(std::uint8_t b) { return b == 0x00 || b == 0xFF; }

// Indexed by the three mask bits before the opcode.
constexpr bool mask_allows_conversion[8] = {true, true, true, false, true, false, false, false};
constexpr unsigned mask_to_byte_index[8] = {0, 1, 2, 2, 3, 3, 3, 3};

class X86Filter final : public InPlaceFilter {
 public:
  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    if (size < instruction_size) return 0;
    const std::uint32_t now = static_cast<std::uint32_t>(position);
    if (now - previous_position_ > instruction_size) previous_position_ = now - instruction_size;
    const std::size_t last = size - instruction_size;
    std::size_t i = 0;
    while (i <= last) {
      if ((data[i] & 0xFE) != 0xE8) {
        ++i;
        continue;
      }
      const std::uint32_t here = now + static_cast<std::uint32_t>(i);
      const std::uint32_t gap = here - previous_position_;
      previous_position_ = here;
      if (gap > instruction_size) {
        mask_ = 0;
      } else {
        for (std::uint32_t k = 0; k < gap; ++k) mask_ = (mask_ & 0x77) << 1;
      }
      const std::uint8_t top = data[i + 4];
      if (is_operand_top_byte(top) && mask_allows_conversion[(mask_ >> 1) & 7] && (mask_ >> 1) < 0x10) {
        std::uint32_t value = (std::uint32_t{top} << 24) | (std::uint32_t{data[i + 3]} << 16) |
                              (std::uint32_t{data[i + 2]} << 8) | data[i + 1];
        std::uint32_t relative;
        for (;;) {
          relative = value - (here + static_cast<std::uint32_t>(instruction_size));
          if (mask_ == 0) break;
          const unsigned index = mask_to_byte_index[mask_ >> 1];
          if (!is_operand_top_byte(static_cast<std::uint8_t>(relative >> (24 - index * 8)))) break;
          value = relative ^ ((1u << (32 - index * 8)) - 1);
        }
        // The top byte is sign-extended from bit 24.
        data[i + 4] = static_cast<std::uint8_t>(~(((relative >> 24) & 1) - 1));
        data[i + 3] = static_cast<std::uint8_t>(relative >> 16);
        data[i + 2] = static_cast<std::uint8_t>(relative >> 8);
        data[i + 1] = static_cast<std::uint8_t>(relative);
        i += instruction_size;
        mask_ = 0;
      } else {
        ++i;
        mask_ |= 1;
        if (is_operand_top_byte(top)) mask_ |= 0x10;
      }
    }
    return i;
  }

 private:
  std::uint32_t mask_ = 0;
  std::uint32_t previous_position_ = 0u - static_cast<std::uint32_t>(instruction_size);
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_x86_filter() { return std::make_unique<X86Filter>(); }

}  // namespace archiver
