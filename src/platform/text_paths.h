#pragma once
// Cutting GBK paths and command texts. Every search steps over a double-byte character
// as a whole, so a trail byte never counts as a quote, blank, dot or backslash.
#include <cstdint>

#include "platform/bytes.h"

// 1-based position of the first single-byte character c at or after start; -1 if none.
std::int64_t find_single_byte(const Text& text, char c, std::int64_t start = 1);

// The text after the last dot; empty without a dot or when the dot ends the path.
Text get_file_extension(const Text& path);

// The text before the last backslash; the path itself when it has none.
Text get_parent_directory(const Text& path);

// Positions p + 1 to p + e - 1, cut at the end of the text; empty when p < 0, when p is
// the last position or beyond, or when e <= 1.
Text extract_text_between(const Text& text, std::int64_t p, std::int64_t e);

// The text with every double quote removed.
Text without_quotes(const Text& text);

// The text after the last backslash; the whole path when it holds none.
Text get_file_name(const Text& path);

// The text without one final "\" byte, byte-wise: a final 5C counts even as the trail
// byte of a double-byte character. Anything else comes back unchanged.
Text strip_trailing_backslash(const Text& path);
