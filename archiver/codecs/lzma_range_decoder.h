#pragma once
// The range decoder's bit operations, kept in a value the hot loop holds in registers.
// The careful variant reads from a zero-padded copy of the input's last bytes and logs
// every probability it changes, so a symbol cut off by the end of the input can be
// taken back and decoded again once more input has come.
#include <cstdint>

#include "codecs/lzma_model.h"

namespace archiver::lzma {

struct ProbUndo {
  static constexpr unsigned capacity = 48;  // more than the adaptive bits of one symbol
  Prob* where[capacity];
  Prob old[capacity];
  unsigned count = 0;

  void undo() {
    while (count != 0) {
      --count;
      *where[count] = old[count];
    }
  }
};

template <bool careful>
struct RangeDecoder {
  std::uint32_t range;
  std::uint32_t code;
  const std::uint8_t* in;
  ProbUndo* undo;

  void normalize() {
    if (range < range_top) {
      range <<= 8;
      code = (code << 8) | *in++;
    }
  }

  // The same for tree bits, with no branch: within a tree the range falls below the
  // top at no bit one could foresee, so a branch there is mispredicted often.
  void normalize_without_branch() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(LZMA_PORTABLE_BIT_SELECT)
    const std::uint32_t next_byte = *in;  // readable: the input always runs past the symbol
    std::uint32_t shifted_range, shifted_code;
    asm("movl %[range], %[shifted_range]\n\t"
        "shll $8, %[shifted_range]\n\t"
        "movl %[code], %[shifted_code]\n\t"
        "shll $8, %[shifted_code]\n\t"
        "orl %[next_byte], %[shifted_code]\n\t"
        "cmpl %[top], %[range]\n\t"
        "cmovbl %[shifted_range], %[range]\n\t"
        "cmovbl %[shifted_code], %[code]\n\t"
        "adc $0, %[in]"
        : [range] "+&r"(range), [code] "+&r"(code), [in] "+&r"(in), [shifted_range] "=&r"(shifted_range),
          [shifted_code] "=&r"(shifted_code)
        : [next_byte] "r"(next_byte), [top] "i"(range_top)
        : "cc");
#else
    normalize();
#endif
  }

  void remember(Prob* p) {
    if constexpr (careful) {
      undo->where[undo->count] = p;
      undo->old[undo->count] = *p;
      ++undo->count;
    }
  }

  // For the decisions the caller branches on anyway.
  bool bit(Prob* p) {
    remember(p);
    const std::uint32_t prob = *p;
    const std::uint32_t bound = (range >> prob_bits) * prob;
    if (code < bound) {
      range = bound;
      *p = static_cast<Prob>(prob + ((prob_one - prob) >> move_bits));
      normalize();
      return false;
    }
    range -= bound;
    code -= bound;
    *p = static_cast<Prob>(prob - (prob >> move_bits));
    normalize();
    return true;
  }

  // Tree bits are close to random, so no branch: a mispredicted one costs more than the
  // few selects. Both updates move the probability a 32nd of the way to its target:
  // prob - prob / 32 equals prob + floor((31 - prob) / 32).
  unsigned tree_bit(Prob* p) { return masked_bit(p, *p) & 1u; }

  // One tree bit whose probability prob (the value at p) was loaded ahead; returns all
  // ones for a 1 bit, 0 for a 0 bit.
  std::uint32_t masked_bit(Prob* p, std::uint32_t prob) {
    std::uint32_t unused = 0;
    return masked_bit(p, prob, unused, 0);
  }

  // The same, and next becomes next_if_one for a 1 bit: the next bit's probability,
  // chosen in the same step as the range, so neither waits for a mask.
  std::uint32_t masked_bit(Prob* p, std::uint32_t prob, std::uint32_t& next, std::uint32_t next_if_one) {
    remember(p);
    const std::uint32_t bound = (range >> prob_bits) * prob;
    std::uint32_t mask;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(LZMA_PORTABLE_BIT_SELECT)
    // The range and the code carry the chain from bit to bit: a conditional move is its
    // shortest step, and gcc will not always pick one for the plain form below.
    asm("subl %[bound], %[range]\n\t"
        "movl %[code], %[mask]\n\t"
        "subl %[bound], %[mask]\n\t"
        "cmovbl %[bound], %[range]\n\t"
        "cmovael %[mask], %[code]\n\t"
        "cmovael %[next_if_one], %[next]\n\t"
        "sbbl %[mask], %[mask]\n\t"
        "notl %[mask]"
        : [range] "+&r"(range), [code] "+&r"(code), [next] "+&r"(next), [mask] "=&r"(mask)
        : [bound] "r"(bound), [next_if_one] "rm"(next_if_one)
        : "cc");
#else
    const std::uint32_t range_if_one = range - bound;
    mask = static_cast<std::uint32_t>(code < bound) - 1u;
    code -= bound & mask;
    range = bound + (mask & (range_if_one - bound));
    next ^= (next ^ next_if_one) & mask;
#endif
    const std::int32_t target = static_cast<std::int32_t>(prob_one ^ ((prob_one ^ 31u) & mask));
    *p = static_cast<Prob>(static_cast<std::int32_t>(prob) + ((target - static_cast<std::int32_t>(prob)) >> move_bits));
    normalize_without_branch();
    return mask;
  }

  // bit_count bits, highest first; returns the symbol without its leading 1. Each
  // step loads both children's probabilities ahead, so no load waits for the bit.
  template <unsigned bit_count>
  unsigned tree(Prob* probs) {
    unsigned s = 1;
    std::uint32_t prob = probs[1];
#pragma GCC unroll 8
    for (unsigned i = 0; i + 1 < bit_count; ++i) {
      std::uint32_t next = probs[2 * s];
      const std::uint32_t mask = masked_bit(probs + s, prob, next, probs[2 * s + 1]);
      s = (s << 1) | (mask & 1u);
      prob = next;
    }
    s = (s << 1) | (masked_bit(probs + s, prob) & 1u);
    return s - (1u << bit_count);
  }

  // bit_count bits, lowest first; children's probabilities loaded ahead as above.
  unsigned reverse_tree(Prob* probs, unsigned bit_count) {
    unsigned m = 1;
    unsigned symbol = 0;
    std::uint32_t prob = probs[1];
    for (unsigned i = 0; i + 1 < bit_count; ++i) {
      std::uint32_t next = probs[2 * m];
      const std::uint32_t mask = masked_bit(probs + m, prob, next, probs[2 * m + 1]);
      m = (m << 1) | (mask & 1u);
      symbol |= (mask & 1u) << i;
      prob = next;
    }
    symbol |= (masked_bit(probs + m, prob) & 1u) << (bit_count - 1);
    return symbol;
  }

  // Bits of even odds, with no probability behind them.
  std::uint32_t direct(unsigned bit_count) {
    std::uint32_t result = 0;
    do {
      range >>= 1;
      code -= range;
      const std::uint32_t t = 0u - (code >> 31);  // all ones when the bit is 0
      code += range & t;
      result = (result << 1) + (t + 1);
      normalize();
    } while (--bit_count != 0);
    return result;
  }

  // Literal without a match byte: eight tree bits, unrolled. Both children's
  // probabilities are loaded while the bit is decoded, so no load waits for it.
  unsigned literal(Prob* probs) { return tree<8>(probs); }

  // Literal after a match: while its bits agree with the byte at the last distance the
  // coder uses the match-aware half of the table; offs drops to 0 at the first
  // difference and the rest reads the plain half, with no branch for it. The next
  // probability is loaded for both outcomes ahead, as above.
  unsigned matched_literal(Prob* probs, unsigned match_byte) {
    unsigned s = 1;
    unsigned offs = 0x100;
    match_byte <<= 1;
    unsigned match_bit = match_byte & offs;
    std::uint32_t prob = probs[offs + match_bit + s];
#pragma GCC unroll 8
    for (int i = 0; i < 7; ++i) {
      const unsigned next_match = match_byte << 1;
      const unsigned offs0 = offs & ~match_bit;
      const unsigned offs1 = offs & match_bit;
      const unsigned bit0 = next_match & offs0;
      const unsigned bit1 = next_match & offs1;
      const unsigned index0 = offs0 + bit0 + 2 * s;
      const unsigned index1 = offs1 + bit1 + 2 * s + 1;
      std::uint32_t next = probs[index0];
      const std::uint32_t mask = masked_bit(probs + offs + match_bit + s, prob, next, probs[index1]);
      s = (s << 1) | (mask & 1u);
      offs = offs0 ^ ((offs0 ^ offs1) & mask);
      match_bit = bit0 ^ ((bit0 ^ bit1) & mask);
      match_byte = next_match;
      prob = next;
    }
    s = (s << 1) | (masked_bit(probs + offs + match_bit + s, prob) & 1u);
    return s & 0xFFu;
  }

  // Match length minus min_match.
  unsigned length(Prob* coder, unsigned pos_state) {
    if (!bit(coder + len_choice)) return tree<3>(coder + len_low + pos_state * len_low_symbols);
    if (!bit(coder + len_choice2)) return len_low_symbols + tree<3>(coder + len_mid + pos_state * len_mid_symbols);
    return len_low_symbols + len_mid_symbols + tree<8>(coder + len_high);
  }
};

}  // namespace archiver::lzma
