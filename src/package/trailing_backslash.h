#pragma once
#include "platform/bytes.h"

// The text without one final "\" byte, byte-wise: a final 5C counts even as the trail
// byte of a double-byte character. Anything else comes back unchanged.
Text strip_trailing_backslash(const Text& path);
