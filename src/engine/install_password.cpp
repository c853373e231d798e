/*
 * Parses hexadecimal text into a signed 64-bit number and derives the archive password from a
 * digest. The password is the digest followed by the text of its parsed value times
 * password_multiplier.
 */
#include "engine/install_password.h"

#include "engine/password_multiplier.h"
#include "platform/number_text.h"

namespace {

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int64_t parse_hex_int64(const Text& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Lower-case x only: in "0X" the 0 is a digit and the X ends the number.
  if (i + 1 < text.size() && text[i] == '0' && text[i + 1] == 'x') i += 2;
  std::uint64_t accumulator = 0;
  for (; i < text.size(); ++i) {
    const int digit = hex_digit_value(text[i]);
    // Parsing stops at the first character that is not a hex digit: "12zz" gives 0x12, which is
    // 18.
    if (digit < 0) break;
    accumulator = (accumulator << 4) | static_cast<std::uint64_t>(digit);
  }
  // This is two's-complement negation in unsigned arithmetic: "-0x1f" gives 31, then -31. Digits
  // past the sixteenth shift the earliest ones out.
  if (negative) accumulator = ~accumulator + 1;
  return static_cast<std::int64_t>(accumulator);
}

Text archive_password_from_digest(const Text& digest) {
  const double number = static_cast<double>(parse_hex_int64(digest));
  return digest + to_text(number * password_multiplier);
}
