#pragma once
// The window runtime's own texts that stored settings and records use, as GBK.
#include "platform/bytes.h"

inline const Text true_text = "\xd5\xe6";  // 真
