#pragma once
#include "platform/bytes.h"

// The runtime's text of a double: thirteen significant digits as "%.13g" gives them, but
// with a three-digit exponent, and rounded in two steps (first to seventeen digits, then a
// fourteenth digit of 5 or more rounds up). The archive password depends on every byte.
Text to_text(double value);
