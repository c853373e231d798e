// IA-64: 16-byte bundles of a 5-bit template and three 41-bit slots. In the slots the
// template marks as branch units, IP-relative branches (opcode 5, btype 0) had their
// 21-bit bundle displacement made absolute; make it relative to the bundle again.
#include "codecs/branch_filters.h"

namespace archiver {
namespace {

constexpr std::size_t bundle_size = 16;
constexpr unsigned template_bits = 5;
constexpr unsigned slot_bits = 41;
constexpr unsigned slot_count = 3;
// Per template, a bit for each slot that holds a branch instruction.
constexpr std::uint8_t branch_slots[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           4, 4, 6, 6, 0, 0, 7, 7, 4, 4, 0, 0, 4, 4, 0, 0};
constexpr unsigned slot_read_bytes = 6;  // 41 bits at any bit offset fit in 48

void convert_slot(std::uint8_t* bundle, unsigned bit_position, std::uint32_t pc) {
  std::uint8_t* p = bundle + bit_position / 8;
  const unsigned shift = bit_position % 8;
  std::uint64_t raw = 0;
  for (unsigned j = 0; j < slot_read_bytes; ++j) raw |= std::uint64_t{p[j]} << (8 * j);
  std::uint64_t slot = raw >> shift;
  const bool ip_relative_branch = ((slot >> 37) & 0xF) == 0x5 && ((slot >> 9) & 0x7) == 0;
  if (!ip_relative_branch) return;
  // imm20b in bits 13-32 and the sign in bit 36, in 16-byte units.
  std::uint32_t target = static_cast<std::uint32_t>((slot >> 13) & 0xFFFFF);
  target |= static_cast<std::uint32_t>((slot >> 36) & 1) << 20;
  const std::uint32_t displacement = ((target << 4) - pc) >> 4;
  slot &= ~(std::uint64_t{0x8FFFFF} << 13);
  slot |= std::uint64_t{displacement & 0xFFFFF} << 13;
  slot |= std::uint64_t{displacement & 0x100000} << (36 - 20);
  raw = (raw & ((std::uint64_t{1} << shift) - 1)) | (slot << shift);
  for (unsigned j = 0; j < slot_read_bytes; ++j) p[j] = static_cast<std::uint8_t>(raw >> (8 * j));
}

class Ia64Filter final : public InPlaceFilter {
 public:
  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    std::size_t i = 0;
    for (; i + bundle_size <= size; i += bundle_size) {
      const unsigned slots = branch_slots[data[i] & 0x1F];
      const std::uint32_t pc = static_cast<std::uint32_t>(position + i);
      for (unsigned s = 0; s < slot_count; ++s)
        if ((slots >> s) & 1) convert_slot(data + i, template_bits + s * slot_bits, pc);
    }
    return i;
  }
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_ia64_filter() { return std::make_unique<Ia64Filter>(); }

}  // namespace archiver
