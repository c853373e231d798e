#include "codecs/lzma_symbol_loop.h"

#include <algorithm>
#include <cstring>

#include "codecs/codec_error.h"
#include "codecs/lzma_range_decoder.h"

namespace archiver::lzma {
namespace {

constexpr unsigned state_after_literal[state_count] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};
constexpr unsigned state_after_match(unsigned state) { return state < first_match_state ? 7 : 10; }
constexpr unsigned state_after_rep(unsigned state) { return state < first_match_state ? 8 : 11; }
constexpr unsigned state_after_short_rep(unsigned state) { return state < first_match_state ? 9 : 11; }

inline std::size_t source_of(std::size_t pos, std::uint32_t distance, std::size_t window_size) {
  return pos - distance + (pos < distance ? window_size : 0);
}

// A match's source far back is seldom in the cache, and the copy, the next literal's
// context and its match byte all wait for it: the load starts while the symbol's last
// bits are still being decoded. A distance not checked yet may point anywhere: the
// address is only a hint, made without pointer arithmetic.
inline void prefetch_source(const std::uint8_t* window, std::size_t pos, std::uint32_t distance,
                            std::size_t window_size) {
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(window) + source_of(pos, distance, window_size);
  __builtin_prefetch(reinterpret_cast<const void*>(at));
}

// Exactly count bytes from start on, wrapping around the window's end.
inline void copy_bytes(std::uint8_t* window, std::size_t window_size, std::uint8_t* out, std::size_t start,
                       std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = window[start];
    if (++start == window_size) start = 0;
  }
}

// Copies count bytes from distance back; count never takes pos past the window's end.
// The steps may write up to copy_overrun bytes past the match, into bytes no match
// reaches (see LoopState): one step covers most matches, so the length decides no branch.
inline void copy_match(std::uint8_t* window, std::size_t window_size, bool exact, std::size_t pos,
                       std::uint32_t distance, std::size_t count) {
  std::uint8_t* out = window + pos;
  const std::size_t start = source_of(pos, distance, window_size);
  if (exact) {
    copy_bytes(window, window_size, out, start, count);
    return;
  }
  const std::uint8_t* from = window + start;
  if (pos < distance) {
    // The source lies at the window's end, at least window_margin bytes ahead of out.
    if (count > window_size - start) {  // and wraps around to its start
      copy_bytes(window, window_size, out, start, count);
      return;
    }
    distance = static_cast<std::uint32_t>(copy_overrun);  // apart as far as a step needs
  }
  if (distance >= 16) {
    // Sixteen bytes a step: a step never reads what it writes.
    std::size_t i = 0;
    do {
      std::memcpy(out + i, from + i, 16);
      i += 16;
    } while (i < count);
    return;
  }
  if (distance >= 8) {
    // Eight a step: each reads only bytes written before it.
    std::size_t i = 0;
    do {
      std::memcpy(out + i, from + i, 8);
      i += 8;
    } while (i < count);
    return;
  }
  if (distance == 1) {
    // A run of one byte, in word stores: memset's string store starts up too slowly.
    const std::uint64_t run = 0x0101010101010101ull * from[0];
    std::size_t i = 0;
    do {
      std::memcpy(out + i, &run, 8);
      i += 8;
    } while (i < count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = from[i];
}

// In careful mode the whole symbol is decoded before anything is written or judged, so
// a symbol cut off by the input's end leaves no trace but the probabilities it logged.
// Returns nullptr for such a symbol.
template <bool careful>
const std::uint8_t* run(LoopState& s, std::size_t limit, const std::uint8_t* in,
                        const std::uint8_t* in_stop, ProbUndo* undo) {
  RangeDecoder<careful> rc{s.range, s.code, in, undo};
  Prob* const probs = s.probs;
  std::uint8_t* const window = s.window;
  const std::size_t window_size = s.window_size;
  const std::uint32_t literal_mask = s.literal_mask;
  const std::uint32_t literal_scale = s.literal_scale;
  const std::uint32_t pb_mask = s.pb_mask;
  const std::uint32_t dictionary_size = s.dictionary_size;
  const bool exact_copies = s.exact_copies;
  unsigned state = s.state;
  std::uint32_t rep0 = s.rep[0], rep1 = s.rep[1], rep2 = s.rep[2], rep3 = s.rep[3];
  std::size_t pos = s.pos;
  std::uint32_t processed = s.processed;
  std::uint32_t reach = s.reach;
  std::uint32_t pending_match = 0;
  bool end_mark = false;
  // Before any output since a dictionary reset the literal context byte is 0.
  unsigned prev = (processed == 0 && reach == 0) ? 0 : window[(pos == 0 ? window_size : pos) - 1];

  do {
    const std::uint32_t pos_state = processed & pb_mask;
    if (!rc.bit(probs + is_match + state * max_pos_states + pos_state)) {
      Prob* const coder =
          probs + literal + literal_scale * (((processed << 8) | prev) & literal_mask);
      const unsigned byte = state < first_match_state
                                ? rc.literal(coder)
                                : rc.matched_literal(coder, window[source_of(pos, rep0, window_size)]);
      if constexpr (careful) {
        if (rc.in > in_stop) return nullptr;
      }
      state = state_after_literal[state];
      window[pos++] = static_cast<std::uint8_t>(byte);
      prev = byte;
      ++processed;
      if (processed >= dictionary_size) reach = dictionary_size;
      continue;
    }
    unsigned len;
    if (!rc.bit(probs + is_rep + state)) {
      len = rc.length(probs + match_len, pos_state);
      const unsigned len_state = std::min(len, len_states - 1);
      const unsigned slot_value = rc.template tree<slot_bits>(probs + slot + (len_state << slot_bits));
      std::uint32_t distance = slot_value;
      if (slot_value >= first_coded_slot) {
        const unsigned direct_bits = (slot_value >> 1) - 1;
        distance = (2u | (slot_value & 1u)) << direct_bits;
        if (slot_value < first_aligned_slot) {
          distance += rc.reverse_tree(probs + special + distance - slot_value, direct_bits);
        } else {
          distance += rc.direct(direct_bits - align_bits) << align_bits;
          // Only the aligned bits are left: the source lies in the 16 bytes before this.
          prefetch_source(window, pos, distance + 1, window_size);
          prefetch_source(window, pos, distance + (1u << align_bits), window_size);
          distance += rc.reverse_tree(probs + align, align_bits);
        }
      }
      if constexpr (careful) {
        if (rc.in > in_stop) return nullptr;
      }
      if (distance >= (reach != 0 ? reach : processed)) {
        if (distance == end_mark_distance) {
          end_mark = true;
          break;
        }
        throw_data_error("LZMA match reaches before the data");
      }
      rep3 = rep2;
      rep2 = rep1;
      rep1 = rep0;
      rep0 = distance + 1;
      state = state_after_match(state);
    } else {
      unsigned next_state;
      if (!rc.bit(probs + is_rep_g0 + state)) {
        if (!rc.bit(probs + is_rep0_long + state * max_pos_states + pos_state)) {
          if constexpr (careful) {
            if (rc.in > in_stop) return nullptr;
          }
          if (processed == 0 && reach == 0) throw_data_error("LZMA repeat before any data");
          state = state_after_short_rep(state);
          const std::uint8_t byte = window[source_of(pos, rep0, window_size)];
          window[pos++] = byte;
          prev = byte;
          ++processed;
          if (processed >= dictionary_size) reach = dictionary_size;
          continue;
        }
      } else {
        std::uint32_t distance;
        if (!rc.bit(probs + is_rep_g1 + state)) {
          distance = rep1;
        } else {
          if (!rc.bit(probs + is_rep_g2 + state)) {
            distance = rep2;
          } else {
            distance = rep3;
            rep3 = rep2;
          }
          rep2 = rep1;
        }
        rep1 = rep0;
        rep0 = distance;
      }
      prefetch_source(window, pos, rep0, window_size);
      len = rc.length(probs + rep_len, pos_state);
      next_state = state_after_rep(state);
      if constexpr (careful) {
        if (rc.in > in_stop) return nullptr;
      }
      if (processed == 0 && reach == 0) throw_data_error("LZMA repeat before any data");
      state = next_state;
    }
    len += min_match;
    const std::size_t count = std::min<std::size_t>(len, limit - pos);
    copy_match(window, window_size, exact_copies, pos, rep0, count);
    pos += count;
    pending_match = len - static_cast<std::uint32_t>(count);
    processed += static_cast<std::uint32_t>(count);
    if (processed >= dictionary_size) reach = dictionary_size;
    prev = window[pos - 1];
  } while (!careful && pos < limit && rc.in < in_stop);

  s.range = rc.range;
  s.code = rc.code;
  s.state = state;
  s.rep[0] = rep0;
  s.rep[1] = rep1;
  s.rep[2] = rep2;
  s.rep[3] = rep3;
  s.pos = pos;
  s.processed = processed;
  s.reach = reach;
  s.pending_match = pending_match;
  s.end_mark = end_mark;
  return rc.in;
}

}  // namespace

void reset_model(LoopState& s, unsigned lc, unsigned lp, unsigned pb) {
  std::fill_n(s.probs, table_size(lc + lp), prob_start);
  s.literal_mask = (((1u << lp) - 1) << 8) | ((0xFFu << (8 - lc)) & 0xFFu);
  s.literal_scale = (literal_coder_size >> 8) << lc;
  s.pb_mask = (1u << pb) - 1;
  s.state = 0;
  s.rep[0] = s.rep[1] = s.rep[2] = s.rep[3] = 1;
}

void finish_match(LoopState& s, std::size_t limit) {
  const std::size_t count = std::min<std::size_t>(s.pending_match, limit - s.pos);
  if (count == 0) return;
  copy_match(s.window, s.window_size, s.exact_copies, s.pos, s.rep[0], count);
  s.pos += count;
  s.pending_match -= static_cast<std::uint32_t>(count);
  s.processed += static_cast<std::uint32_t>(count);
  if (s.processed >= s.dictionary_size) s.reach = s.dictionary_size;
}

const std::uint8_t* decode_symbols(LoopState& s, std::size_t limit, const std::uint8_t* in,
                                   const std::uint8_t* in_end) {
  return run<false>(s, limit, in, in_end - max_symbol_input, nullptr);
}

bool decode_symbol_carefully(LoopState& s, std::size_t limit, const std::uint8_t* in, std::size_t size,
                             std::size_t& used) {
  ProbUndo undo;
  const std::uint8_t* end = run<true>(s, limit, in, in + size, &undo);
  if (end == nullptr) {
    undo.undo();
    return false;
  }
  used = static_cast<std::size_t>(end - in);
  return true;
}

}  // namespace archiver::lzma
