#pragma once
// Hexadecimal text to bytes, for packaged DLL parameters and binary registry values.
#include "platform/bytes.h"

// Pairs of characters from the start, high nibble first; 0-9, A-F and a-f have their
// values and any other character counts as 0. An odd last character is ignored.
// Nothing is skipped: callers remove blanks or commas first.
Bytes decode_hex_text(const Text& text);
