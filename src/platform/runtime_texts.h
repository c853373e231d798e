#pragma once
// The window runtime's own texts that stored settings and records use, as GBK.
#include "platform/text_constant.h"

SETUP_TEXT(true_text, "\xd5\xe6");  // 真
