// SPARC (big-endian): "call" targets (a 30-bit word displacement) were made absolute;
// make them relative again. Only displacements within +-8 MiB were converted: their top
// bits are a sign extension, which is what selects a call to convert.
#include "codecs/branch_filters.h"
#include "codecs/branch_words.h"

namespace archiver {
namespace {

using branch_words::load_be32;
using branch_words::store_be32;

constexpr std::size_t word_size = 4;
constexpr std::uint32_t call_opcode = 0x40000000;
constexpr std::uint32_t low_22_bits = 0x003FFFFF;

bool is_short_call(const std::uint8_t* p) {
  return (p[0] == 0x40 && (p[1] & 0xC0) == 0x00) || (p[0] == 0x7F && (p[1] & 0xC0) == 0xC0);
}

class SparcFilter final : public InPlaceFilter {
 public:
  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    std::size_t i = 0;
    for (; i + word_size <= size; i += word_size) {
      if (!is_short_call(data + i)) continue;
      const std::uint32_t target = load_be32(data + i) << 2;
      const std::uint32_t pc = static_cast<std::uint32_t>(position + i);
      const std::uint32_t displacement = (target - pc) >> 2;
      // Sign-extend from bit 22 into the displacement's top bits, under the opcode.
      const std::uint32_t sign = (0u - ((displacement >> 22) & 1)) << 22;
      store_be32(data + i, call_opcode | (sign & 0x3FFFFFFF) | (displacement & low_22_bits));
    }
    return i;
  }
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_sparc_filter() { return std::make_unique<SparcFilter>(); }

}  // namespace archiver
