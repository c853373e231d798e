#include "platform/number_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int generated_digits = 17;
constexpr int kept_digits = 13;
constexpr int lowest_plain_exponent = -4;
constexpr int exponent_width = 3;

struct Decimal {
  std::array<int, generated_digits> digits{};
  int exponent = 0;  // of the first digit
};

// Seventeen correctly rounded digits: enough to tell every double apart. The C99
// printf of mingw-w64 (gdtoa) and of glibc both round exactly; the runtime's own
// "%.13g" rounding is rebuilt from these below. (std::to_chars would do the same at
// the cost of 180 KB of tables in every setup.exe.)
Decimal seventeen_digits(double magnitude) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", generated_digits - 1, magnitude);
  Decimal decimal;
  int n = 0;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && n < generated_digits) decimal.digits[n++] = *p - '0';
  }
  if (*p == 'e') decimal.exponent = std::atoi(p + 1);
  return decimal;
}

// Cut to the kept digits; a carry out of the first digit makes it 1 and raises the exponent.
void round_half_up(Decimal& decimal) {
  if (decimal.digits[kept_digits] < 5) return;
  int i = kept_digits - 1;
  for (; i >= 0; --i) {
    if (++decimal.digits[i] < 10) break;
    decimal.digits[i] = 0;
  }
  if (i < 0) {
    decimal.digits[0] = 1;
    ++decimal.exponent;
  }
}

// Zeros at the end of the fraction go, and the point with them when nothing follows it.
void trim_fraction(Text& text) {
  if (text.find('.') == Text::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

}  // namespace

Text to_text(double value) {
  if (!std::isfinite(value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    return buffer;
  }
  Text text = std::signbit(value) ? "-" : "";
  if (value == 0) return text + "0";

  Decimal decimal = seventeen_digits(std::fabs(value));
  round_half_up(decimal);
  const int e = decimal.exponent;
  Text digits;
  for (int i = 0; i < kept_digits; ++i) digits += static_cast<char>('0' + decimal.digits[i]);

  if (e < lowest_plain_exponent || e >= kept_digits) {
    Text mantissa = digits.substr(0, 1) + "." + digits.substr(1);
    trim_fraction(mantissa);
    Text exponent = std::to_string(std::abs(e));
    if (exponent.size() < exponent_width) exponent.insert(0, exponent_width - exponent.size(), '0');
    return text + mantissa + "e" + (e < 0 ? "-" : "+") + exponent;
  }
  Text plain;
  if (e >= 0) {
    plain = digits.substr(0, static_cast<std::size_t>(e) + 1) + "." + digits.substr(static_cast<std::size_t>(e) + 1);
  } else {
    plain = "0." + Text(static_cast<std::size_t>(-e - 1), '0') + digits;
  }
  trim_fraction(plain);
  return text + plain;
}
