/*
 * GBK-aware text helpers: searching, splitting, replacing, number parsing and finding the last
 * occurrence of a byte. split_text, replace_text and find_last_single_byte advance through the
 * text with gbk_char_length, so a lead byte and its trail are stepped over together. A trail byte
 * is therefore never taken for a separator, a pattern start or the searched character. Positions
 * handed out are 1-based, with not_found for absence.
 */
#include "platform/text.h"

#include <limits>

namespace {

constexpr unsigned char full_width_lead = 0xA3;  // ０..９ are A3 B0 .. A3 B9
constexpr unsigned char full_width_zero = 0xB0;
constexpr unsigned char full_width_nine = 0xB9;

// Space and the control characters tab through carriage return (9 to 13) count as blanks.
bool is_blank(unsigned char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

// The digit at index i and its length in bytes, or 0 bytes when there is none.
std::size_t digit_at(const Text& text, std::size_t i, int& digit) {
  // Called only with i inside the text; a lone lead byte 0xA3 at the very end is not a digit.
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte >= '0' && byte <= '9') {
    digit = byte - '0';
    return 1;
  }
  if (byte == full_width_lead && i + 1 < text.size()) {
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    if (trail >= full_width_zero && trail <= full_width_nine) {
      digit = trail - full_width_zero;
      return 2;
    }
  }
  return 0;
}

}  // namespace

std::size_t gbk_char_length(const Text& text, std::size_t i) {
  // A lead byte that ends the text counts as one byte, so callers never step past the end.
  return (is_gbk_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

std::int64_t find_text(const Text& text, const Text& needle, std::int64_t start) {
  if (needle.empty() || start < 1) return not_found;
  // start is 1-based; a start one past the end is allowed and simply finds nothing.
  const auto from = static_cast<std::size_t>(start - 1);
  if (from > text.size()) return not_found;
  const auto hit = text.find(needle, from);
  return hit == Text::npos ? not_found : static_cast<std::int64_t>(hit) + 1;
}

TextArray split_text(const Text& text, const Text& separator) {
  TextArray pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {text};
  std::size_t piece_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, separator.size(), separator) == 0) {
      pieces.push_back(text.substr(piece_start, i - piece_start));
      i += separator.size();
      piece_start = i;
      continue;
    }
    // Step over whole double-byte characters so a trail byte never matches.
    i += gbk_char_length(text, i);
  }
  // For "a,,b," with separator "," this gives "a", "" and "b": the trailing separator leaves
  // piece_start at the end, so no empty last piece is added.
  if (piece_start < text.size()) pieces.push_back(text.substr(piece_start));
  return pieces;
}

Text replace_text(const Text& text, const Text& pattern, const Text& replacement) {
  if (pattern.empty()) return text;
  Text out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // After a match the scan resumes behind the pattern, so "aaa" with pattern "aa" replaced by
    // "b" gives "ba".
    if (text.compare(i, pattern.size(), pattern) == 0) {
      out += replacement;
      i += pattern.size();
      continue;
    }
    const std::size_t length = gbk_char_length(text, i);
    out.append(text, i, length);
    i += length;
  }
  return out;
}

std::int32_t text_to_int(const Text& text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // A "+" sign is consumed and leaves negative false.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Accumulated as a negative number, whose range holds the 32-bit minimum.
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  int digit = 0;
  while (i < text.size()) {
    const std::size_t length = digit_at(text, i, digit);
    if (length == 0) break;
    // Clamping at one below the 32-bit minimum keeps value * 10 within 64 bits however many digits
    // follow, while still marking the result as out of range.
    value = std::max(lowest - 1, value * 10 - digit);
    i += length;
  }
  if (negative) return static_cast<std::int32_t>(std::max(lowest, value));
  // The positive result is the negation capped at the 32-bit maximum: "2147483648" accumulates to
  // -2147483648 and comes back as 2147483647.
  return static_cast<std::int32_t>(std::min<std::int64_t>(-value, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t find_last_single_byte(const Text& text, char c) {
  std::int64_t last = not_found;
  for (std::size_t i = 0; i < text.size(); i += gbk_char_length(text, i))
    if (text[i] == c) last = static_cast<std::int64_t>(i) + 1;
  return last;
}
