// RISC-V: the encoder made the targets of JAL (rd = ra or t0) absolute, and rewrote each
// AUIPC that is followed by an instruction using its register (rs1 = rd) as a marker
// AUIPC (rd = x2) holding the partner's low bits, followed by the pair's absolute
// target in big-endian order. A true AUIPC x2 pair looked like that marker, so the
// encoder stored it in a plain form instead; both forms are undone here. Instructions
// are 2-byte aligned (the C extension); a pair needs 8 bytes in view.
#include "codecs/branch_filters.h"
#include "codecs/branch_words.h"

namespace archiver {
namespace {

using branch_words::load_be32;
using branch_words::load_le32;
using branch_words::store_le32;

constexpr std::size_t lookahead = 8;
constexpr std::uint8_t jal_link_low_byte = 0xEF;  // JAL opcode with rd's lowest bit set
constexpr std::uint32_t auipc_opcode = 0x17;
constexpr std::uint32_t marker_register = 2;
constexpr std::uint32_t upper_20_bits = 0xFFFFF000;

// The encoder stored JAL's target absolute, in plain bit order over bytes 1-3; put
// the offset back in J-type order (bits 31..12: imm[20|10:1|11|19:12]).
void undo_jal(std::uint8_t* p, std::uint32_t pc) {
  const std::uint32_t b1 = p[1], b2 = p[2], b3 = p[3];
  const std::uint32_t target = ((b1 & 0xF0) << 13) | (b2 << 9) | (b3 << 1);
  const std::uint32_t offset = target - pc;
  p[1] = static_cast<std::uint8_t>((b1 & 0x0F) | ((offset >> 8) & 0xF0));
  p[2] = static_cast<std::uint8_t>(((offset >> 16) & 0x0F) | ((offset >> 7) & 0x10) | ((offset << 4) & 0xE0));
  p[3] = static_cast<std::uint8_t>(((offset >> 4) & 0x7F) | ((offset >> 13) & 0x80));
}

// The partner uses AUIPC's rd as rs1 and is a 32-bit instruction (lowest two bits set).
bool pairs_with(std::uint32_t auipc, std::uint32_t partner) {
  const std::uint32_t rd = (auipc >> 7) & 0x1F;
  const std::uint32_t rs1 = (partner >> 15) & 0x1F;
  return rd == rs1 && (partner & 3) == 3;
}

// The marker: AUIPC x2 whose upper bits carry the partner's opcode (lowest two bits
// set) and whose partner register is neither x0 nor x2.
bool is_marker(std::uint32_t auipc, std::uint32_t partner_rs1) {
  const bool marker_rd = ((auipc >> 7) & 0x1F) == marker_register;
  const bool partner_32_bit = ((auipc >> 12) & 3) == 3;
  return marker_rd && partner_32_bit && partner_rs1 != 0 && partner_rs1 != marker_register;
}

class RiscvFilter final : public InPlaceFilter {
 public:
  explicit RiscvFilter(std::uint32_t start_offset) : start_offset_(start_offset) {}

  std::size_t decode(std::uint8_t* data, std::size_t size, std::uint64_t position) override {
    if (size < lookahead) return 0;
    const std::size_t last = size - lookahead;
    std::size_t i = 0;
    while (i <= last) {
      std::uint8_t* p = data + i;
      const std::uint32_t pc = start_offset_ + static_cast<std::uint32_t>(position + i);
      if (p[0] == jal_link_low_byte) {
        // Only rd = x1 (ra) and x5 (t0) were converted.
        if ((p[1] & 0x0D) != 0) {
          i += 2;
          continue;
        }
        undo_jal(p, pc);
        i += 4;
        continue;
      }
      if ((p[0] & 0x7F) != auipc_opcode) {
        i += 2;
        continue;
      }
      std::uint32_t first = load_le32(p);
      std::uint32_t second;
      const std::uint32_t rd = (first >> 7) & 0x1F;
      if (rd != 0 && rd != marker_register) {
        // A plain pair here is a true AUIPC x2 pair in the form the encoder gave it.
        second = load_le32(p + 4);
        if (!pairs_with(first, second)) {
          i += 6;  // the encoder stepped over a lone AUIPC by the same amount
          continue;
        }
        const std::uint32_t stored = (first & upper_20_bits) + (second >> 20);
        first = auipc_opcode | (marker_register << 7) | (second << 12);
        second = stored;
      } else {
        const std::uint32_t partner_rs1 = first >> 27;
        if (!is_marker(first, partner_rs1)) {
          i += 4;
          continue;
        }
        const std::uint32_t offset = load_be32(p + 4) - pc;
        second = (first >> 12) | (offset << 20);
        // The partner's 12-bit immediate is signed: AUIPC carries the rounding.
        first = auipc_opcode | (partner_rs1 << 7) | ((offset + 0x800) & upper_20_bits);
      }
      store_le32(p, first);
      store_le32(p + 4, second);
      i += 8;
    }
    return i;
  }

 private:
  std::uint32_t start_offset_;
};

}  // namespace

std::unique_ptr<InPlaceFilter> make_riscv_filter(std::uint32_t start_offset) {
  return std::make_unique<RiscvFilter>(start_offset);
}

}  // namespace archiver
