/*
 * Turns setting texts into values: the truth test, hex bytes, clamped list counts and numbered key
 * names.
 */
#include "platform/text_values.h"

#include <algorithm>
#include <string>

#include "platform/runtime_texts.h"
#include "platform/text.h"

namespace {

std::uint8_t nibble(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return 0;
}

}  // namespace

bool is_true_text(const Text& text) { return text == true_text; }

Bytes decode_hex_text(const Text& text) {
  Bytes out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    // For "A1F" one pair gives the byte 0xA1 and the lone F is dropped.
    out.push_back(static_cast<std::uint8_t>(nibble(text[i]) << 4 | nibble(text[i + 1])));
  }
  return out;
}

std::int32_t counted_list_length(const Text& count_text) {
  // A count of "5000" becomes 999, while "-3" or "x" becomes 0.
  return std::clamp(text_to_int(count_text), std::int32_t{0}, counted_list_limit);
}

Text numbered_key(const Text& prefix, std::int32_t n) { return prefix + std::to_string(n); }
