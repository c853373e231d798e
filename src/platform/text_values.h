#pragma once
// Setting texts read as values: the runtime's truth text, hexadecimal bytes, and the
// counted lists whose entry n sits under a key named by a prefix and n.
#include <cstdint>

#include "platform/bytes.h"

// A boolean setting: true exactly for "真"; "假", empty, 1, true, 是 are all false.
bool is_true_text(const Text& text);

// Pairs of characters from the start, high nibble first; 0-9, A-F and a-f have their
// values and any other character counts as 0. An odd last character is ignored.
// Nothing is skipped: callers remove blanks or commas first.
Bytes decode_hex_text(const Text& text);

// A count is read as text_to_int reads it, but no list is made longer than this: a
// hostile count (2147483647) must not make start-up loop or allocate without end. It is
// as many entries as the uninstall record's command list can hold, far above any real
// package.
constexpr std::int32_t counted_list_limit = 999;

// The number of entries: 0 for a missing, negative or non-numeric count.
std::int32_t counted_list_length(const Text& count_text);

// prefix + n in decimal digits, without leading zeros.
Text numbered_key(const Text& prefix, std::int32_t n);
