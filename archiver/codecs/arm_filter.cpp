// ARM (32-bit, little-endian): BL targets were made absolute; make them relative again.
// BL with the "always" condition is 0xEB in its top byte and a 24-bit word offset from
// the instruction's address plus 8.
#include "codecs/branch_filters.h"

namespace archiver {
namespace {

constexpr std::size_t word_size = 4;
constexpr std::uint8_t bl_always = 0xEB;
constexpr std::uint32_t pipeline_ahead = 8;

class ArmFilter final : public InPlaceFilter {
 public:
  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    std::size_t i = 0;
    for (; i + word_size <= size; i += word_size) {
      std::uint8_t* word = data + i;
      if (word[3] != bl_always) continue;
      const std::uint32_t target =
          (word[0] | (std::uint32_t{word[1]} << 8) | (std::uint32_t{word[2]} << 16)) << 2;
      const std::uint32_t pc = static_cast<std::uint32_t>(position + i) + pipeline_ahead;
      const std::uint32_t offset = (target - pc) >> 2;
      word[0] = static_cast<std::uint8_t>(offset);
      word[1] = static_cast<std::uint8_t>(offset >> 8);
      word[2] = static_cast<std::uint8_t>(offset >> 16);
    }
    return i;
  }
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_arm_filter() { return std::make_unique<ArmFilter>(); }

}  // namespace archiver
