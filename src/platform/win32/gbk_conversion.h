#pragma once
// The one place where GBK texts meet the UTF-16 of the W functions. Code page 936 is
// named explicitly so nothing depends on the system's ANSI code page.
#include <string>

#include "platform/bytes.h"

constexpr unsigned gbk_code_page = 936;

// Every byte of the text, embedded zeros included; empty when conversion fails.
std::wstring gbk_to_wide(const Text& text);

// Characters that GBK cannot hold become the code page's default character.
Text wide_to_gbk(const std::wstring& text);
