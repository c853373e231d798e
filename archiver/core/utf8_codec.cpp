/*
 * Converts between UTF-16 and UTF-8 by decoding each input into a code point and handing it to an
 * append helper. Invalid input becomes U+FFFD instead of failing: lone surrogates on the UTF-16
 * side, and bad, truncated, overlong or surrogate sequences on the UTF-8 side.
 */
#include <cstdint>

#include "core/text_codec.h"

namespace archiver {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    // Code points here are at most 0x10FFFF, so 4 bytes are enough.
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

void append_utf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += char16_t(c);
  } else {
    // For U+1F600 the offset is 0xF600, which gives 0xD83D followed by 0xDE00.
    c -= 0x10000;
    out += char16_t(0xD800 | (c >> 10));
    out += char16_t(0xDC00 | (c & 0x3FF));
  }
}

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // A valid pair combines into one code point: 0xD83D followed by 0xDE00 gives 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = replacement_character;
    }
    append_utf8(out, c);
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = std::uint8_t(text[i]);
    // The lead byte sets how many continuation bytes follow; -1 marks a stray continuation byte or
    // an invalid lead.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // All continuation bytes must lie inside the text before any of them is read.
    bool ok = extra >= 0 && i + std::size_t(extra) < text.size();
    if (ok) {
      for (int k = 1; k <= extra; ++k) {
        const auto n = std::uint8_t(text[i + k]);
        if ((n & 0xC0) != 0x80) { ok = false; break; }
        c = (c << 6) | (n & 0x3F);
      }
    }
    static constexpr char32_t shortest_value[] = {0, 0x80, 0x800, 0x10000};
    // This rejects overlong forms (0xC0 0x80 decodes to 0, below 0x80), values past U+10FFFF, and
    // encoded surrogates.
    if (ok && (c < shortest_value[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))) ok = false;
    if (!ok) {
      append_utf16(out, replacement_character);
      // Only the bad lead byte is skipped, so the bytes after it are decoded again as possible
      // leads.
      ++i;
      continue;
    }
    append_utf16(out, c);
    i += std::size_t(extra) + 1;
  }
  return out;
}

}  // namespace archiver
