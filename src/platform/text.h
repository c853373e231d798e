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
