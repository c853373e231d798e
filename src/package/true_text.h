#pragma once
#include "platform/bytes.h"

// A boolean setting: true exactly for "真"; "假", empty, 1, true, 是 are all false.
bool is_true_text(const Text& text);
