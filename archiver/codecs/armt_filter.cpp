// ARM Thumb: the two halves of a BL pair (F000 / F800 prefixes, 22-bit half-word
// offset split 11/11) hold an absolute target; make it relative to the pair's address
// plus 4. Halves are 2-byte aligned little-endian words.
#include "codecs/branch_filters.h"

namespace archiver {
namespace {

constexpr std::size_t half_size = 2;
constexpr std::size_t pair_size = 4;
constexpr std::uint32_t pipeline_ahead = 4;

bool is_bl_pair(const std::uint8_t* p) { return (p[1] & 0xF8) == 0xF0 && (p[3] & 0xF8) == 0xF8; }

class ArmThumbFilter final : public InPlaceFilter {
 public:
  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    std::size_t i = 0;
    while (i + pair_size <= size) {
      std::uint8_t* p = data + i;
      if (!is_bl_pair(p)) {
        i += half_size;
        continue;
      }
      const std::uint32_t target = ((std::uint32_t{p[1]} & 7) << 19 | std::uint32_t{p[0]} << 11 |
                                    (std::uint32_t{p[3]} & 7) << 8 | p[2])
                                   << 1;
      const std::uint32_t pc = static_cast<std::uint32_t>(position + i) + pipeline_ahead;
      const std::uint32_t offset = (target - pc) >> 1;
      p[1] = static_cast<std::uint8_t>(0xF0 | ((offset >> 19) & 7));
      p[0] = static_cast<std::uint8_t>(offset >> 11);
      p[3] = static_cast<std::uint8_t>(0xF8 | ((offset >> 8) & 7));
      p[2] = static_cast<std::uint8_t>(offset);
      i += pair_size;
    }
    return i;
  }
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_armt_filter() { return std::make_unique<ArmThumbFilter>(); }

}  // namespace archiver
