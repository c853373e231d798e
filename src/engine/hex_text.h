#pragma once
#include "platform/bytes.h"

// Pairs of characters, first the high four bits: 0-9, A-F and a-f count, every other
// character is 0. A last character without a partner is ignored. Nothing is skipped.
Bytes decode_hex_text(const Text& text);
