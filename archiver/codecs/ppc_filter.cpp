// PowerPC (big-endian): "bl" (opcode 18 with AA=0, LK=1) targets were made absolute;
// make them relative to the instruction again. 24-bit word offset in bits 2-25.
#include "codecs/branch_filters.h"
#include "codecs/branch_words.h"

namespace archiver {
namespace {

using branch_words::load_be32;
using branch_words::store_be32;

constexpr std::size_t word_size = 4;
constexpr std::uint32_t opcode_mask = 0xFC000003;
constexpr std::uint32_t bl_bits = 0x48000001;
constexpr std::uint32_t offset_mask = 0x03FFFFFC;

class PpcFilter final : public InPlaceFilter {
 public:
  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    std::size_t i = 0;
    for (; i + word_size <= size; i += word_size) {
      const std::uint32_t word = load_be32(data + i);
      if ((word & opcode_mask) != bl_bits) continue;
      const std::uint32_t pc = static_cast<std::uint32_t>(position + i);
      store_be32(data + i, bl_bits | (((word & offset_mask) - pc) & offset_mask));
    }
    return i;
  }
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_ppc_filter() { return std::make_unique<PpcFilter>(); }

}  // namespace archiver
