#pragma once
// The LZMA symbol loop: literals, matches and reps decoded into a circular window.
#include <cstddef>
#include <cstdint>

#include "codecs/lzma_model.h"

namespace archiver::lzma {

struct LoopState {
  std::uint32_t range = 0;
  std::uint32_t code = 0;

  Prob* probs = nullptr;
  // The literal coder is literal_scale * (((processed << 8) | previous byte) &
  // literal_mask): the lp low bits of the position and the lc high bits of the byte,
  // with no shift by a variable count.
  std::uint32_t literal_mask = 0;
  std::uint32_t literal_scale = 0;
  std::uint32_t pb_mask = 0;
  unsigned state = 0;
  std::uint32_t rep[4] = {1, 1, 1, 1};  // distances plus one

  std::uint8_t* window = nullptr;
  std::size_t window_size = 0;
  std::size_t pos = 0;
  std::uint32_t processed = 0;   // output since the last dictionary reset, for pos bits
  std::uint32_t reach = 0;       // once the output has filled the dictionary: its size
  std::uint32_t dictionary_size = 0;
  bool exact_copies = false;  // the window wrapped with less than window_margin to spare (lzma_model.h)
  std::uint32_t pending_match = 0;  // bytes of the last match the output limit cut off
  bool end_mark = false;
};

// Puts the model and the repeat distances back to their start.
void reset_model(LoopState& s, unsigned lc, unsigned lp, unsigned pb);

// Copies what the output limit cut off from the last match.
void finish_match(LoopState& s, std::size_t limit);

// Decodes whole symbols while the output stays below limit and more than
// max_symbol_input bytes of input are left; stops at the end mark. Returns the input
// position reached. Throws data_error on damaged data.
constexpr std::size_t max_symbol_input = 48;
const std::uint8_t* decode_symbols(LoopState& s, std::size_t limit, const std::uint8_t* in,
                                   const std::uint8_t* in_end);

// One symbol from the size bytes at in, which are followed by max_symbol_input readable
// zero bytes. Sets used to the bytes it took; false when they were too few, and then
// nothing changed.
bool decode_symbol_carefully(LoopState& s, std::size_t limit, const std::uint8_t* in, std::size_t size,
                             std::size_t& used);

}  // namespace archiver::lzma
