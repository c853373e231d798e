#pragma once
// Where each adaptive probability of an LZMA stream lives: one flat table, the fixed
// contexts first and the literal coders last, sized by lc + lp.
#include <cstddef>
#include <cstdint>

namespace archiver::lzma {

using Prob = std::uint16_t;  // 11 significant bits: half the cache of 32-bit ones

constexpr unsigned prob_bits = 11;
constexpr Prob prob_one = 1u << prob_bits;
constexpr Prob prob_start = prob_one / 2;
constexpr unsigned move_bits = 5;
constexpr std::uint32_t range_top = 1u << 24;

constexpr unsigned state_count = 12;
constexpr unsigned first_match_state = 7;  // states from here on follow a match or a rep
constexpr unsigned max_pb = 4;
constexpr unsigned max_pos_states = 1u << max_pb;

constexpr unsigned min_match = 2;
constexpr unsigned len_low_symbols = 8;
constexpr unsigned len_mid_symbols = 8;
constexpr unsigned len_high_symbols = 256;
constexpr unsigned max_match = min_match + len_low_symbols + len_mid_symbols + len_high_symbols - 1;
constexpr unsigned len_states = 4;  // distance slot contexts by match length
constexpr unsigned slot_bits = 6;
constexpr unsigned first_coded_slot = 4;    // below it the slot is the distance
constexpr unsigned first_aligned_slot = 14;  // from it on, direct bits plus aligned ones
constexpr unsigned align_bits = 4;
constexpr std::uint32_t end_mark_distance = 0xFFFFFFFFu;

// Length coder: two choice bits, then one of three trees.
constexpr std::size_t len_choice = 0;
constexpr std::size_t len_choice2 = 1;
constexpr std::size_t len_low = 2;  // [pos_state][8]
constexpr std::size_t len_mid = len_low + max_pos_states * len_low_symbols;
constexpr std::size_t len_high = len_mid + max_pos_states * len_mid_symbols;
constexpr std::size_t len_coder_size = len_high + len_high_symbols;

constexpr std::size_t is_match = 0;  // [state][pos_state]
constexpr std::size_t is_rep0_long = is_match + state_count * max_pos_states;
constexpr std::size_t is_rep = is_rep0_long + state_count * max_pos_states;
constexpr std::size_t is_rep_g0 = is_rep + state_count;
constexpr std::size_t is_rep_g1 = is_rep_g0 + state_count;
constexpr std::size_t is_rep_g2 = is_rep_g1 + state_count;
constexpr std::size_t slot = is_rep_g2 + state_count;  // [len_state][64]
// Reverse trees of slots 4..13, each at its base distance minus its slot; index 0 unused.
constexpr std::size_t special = slot + len_states * (1u << slot_bits);
constexpr std::size_t special_size = 1 + 128 - first_aligned_slot;
constexpr std::size_t align = special + special_size;
constexpr std::size_t match_len = align + (1u << align_bits);
constexpr std::size_t rep_len = match_len + len_coder_size;
constexpr std::size_t literal = rep_len + len_coder_size;
constexpr std::size_t literal_coder_size = 0x300;

constexpr unsigned max_lc = 8;
constexpr unsigned max_lp = 4;

// Match copies move whole 8- and 16-byte steps and may write up to copy_overrun bytes
// past a match's end: the window has that many writable bytes after window_size, and
// until it first wraps the bytes ahead of the write position are unused. A window that
// wraps is window_margin larger than the farthest distance, so those bytes are never
// ones a later match may reach; one that wraps without it copies byte by byte.
constexpr std::size_t copy_overrun = 16;
constexpr std::size_t window_margin = 64;

constexpr std::size_t table_size(unsigned lc_plus_lp) { return literal + (literal_coder_size << lc_plus_lp); }

}  // namespace archiver::lzma
