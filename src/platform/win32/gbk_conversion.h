#pragma once
// The one place where GBK texts meet the UTF-16 of the W functions. Code page 936 is
// named explicitly so nothing depends on the system's ANSI code page.
#include <string>

#include "platform/bytes.h"

constexpr unsigned gbk_code_page = 936;

// Every byte of the text, embedded zeros included; empty when conversion fails.
std::wstring gbk_to_wide(const Text& text);

// Empty when the text is empty or holds a character that GBK cannot hold: such a
// text is never passed on in a changed spelling.
Text wide_to_gbk(const std::wstring& text);

// True when every character of the text has a GBK form.
bool converts_to_gbk(const std::wstring& text);
