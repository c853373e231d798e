#pragma once
#include "platform/bytes.h"

// The licence text: the named section 自述文本_开始 of data.ini's bytes, up to its first
// zero byte; empty when the section is absent or empty.
Text licence_text_of(const Bytes& data_ini);
