#pragma once
// The program's own texts at start-up, as GBK bytes.
#include "platform/bytes.h"

// "安装程序": the caption of the window template, until the package names the product.
inline const Text template_caption = "\xB0\xB2\xD7\xB0\xB3\xCC\xD0\xF2";
