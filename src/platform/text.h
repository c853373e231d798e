#pragma once
// GBK text operations of the window runtime that the subsystems rely on.
#include <cstdint>
#include <vector>

#include "platform/bytes.h"

using TextArray = std::vector<Text>;

// 1-based byte position of needle in text at or after start, case-sensitive;
// -1 when absent or when needle is empty.
std::int64_t find_text(const Text& text, const Text& needle, std::int64_t start = 1);

// Pieces in order: an empty piece between adjacent separators and before a leading
// separator is kept, a trailing separator adds none, an empty text gives none. A
// separator that starts on the trail byte of a double-byte GBK character does not split.
TextArray split_text(const Text& text, const Text& separator);

// True for the first byte of a double-byte GBK character.
constexpr bool is_gbk_lead_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Bytes of the character at index i: 2 for a lead byte with a byte behind it, else 1.
std::size_t gbk_char_length(const Text& text, std::size_t i);

// Every occurrence, left to right, case-sensitive. The scan steps over whole
// double-byte characters, so a match never starts on a trail byte, and resumes behind
// each inserted replacement. An empty pattern changes nothing.
Text replace_text(const Text& text, const Text& pattern, const Text& replacement);

// Leading blanks, an optional sign, then the leading decimal digits (full-width ０..９
// count as digits); no digits gives 0. Values beyond 32 bits saturate.
std::int32_t text_to_int(const Text& text);

// 1-based position of the last single-byte character c (never a trail byte); -1 if none.
std::int64_t find_last_single_byte(const Text& text, char c);
