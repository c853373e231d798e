// ARM64: BL and ADRP targets were made absolute (in 4-byte and 4 KiB units); make them
// relative again. Instructions are 4-byte aligned little-endian words.
#include "codecs/branch_filters.h"
#include "codecs/branch_words.h"

namespace archiver {
namespace {

using branch_words::load_le32;
using branch_words::store_le32;

constexpr std::size_t word_size = 4;
constexpr std::uint32_t bl_opcode = 0x94000000;
constexpr std::uint32_t bl_top_bits = 0x25;  // bits 26-31 of BL
constexpr std::uint32_t bl_target_mask = 0x03FFFFFF;
constexpr std::uint32_t adrp_mask = 0x9F000000;
constexpr std::uint32_t adrp_opcode = 0x90000000;

class Arm64Filter final : public InPlaceFilter {
 public:
  explicit Arm64Filter(std::uint32_t start_offset) : start_offset_(start_offset) {}

  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    std::size_t i = 0;
    for (; i + word_size <= size; i += word_size) {
      const std::uint32_t pc = start_offset_ + static_cast<std::uint32_t>(position + i);
      std::uint32_t word = load_le32(data + i);
      if ((word >> 26) == bl_top_bits) {
        word = bl_opcode | ((word - (pc >> 2)) & bl_target_mask);
        store_le32(data + i, word);
      } else if ((word & adrp_mask) == adrp_opcode) {
        const std::uint32_t page = ((word >> 29) & 3) | ((word >> 3) & 0x001FFFFC);
        // Only targets within +-512 MiB were converted.
        if (((page + 0x00020000) & 0x001C0000) != 0) continue;
        const std::uint32_t target = page - (pc >> 12);
        word &= 0x9000001F;
        word |= (target & 3) << 29;
        word |= (target & 0x0003FFFC) << 3;
        word |= (0u - (target & 0x00020000)) & 0x00E00000;
        store_le32(data + i, word);
      }
    }
    return i;
  }

 private:
  std::uint32_t start_offset_;
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_arm64_filter(std::uint32_t start_offset) {
  return std::make_unique<Arm64Filter>(start_offset);
}

}  // namespace archiver
