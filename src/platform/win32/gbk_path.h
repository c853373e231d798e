#pragma once
// Paths the program takes from the system (its own file, the temp folder) must be
// spelt in GBK to be used inside the program.
#include <string>

// The path itself when it converts to GBK without loss; otherwise its short (8.3)
// form when that exists and converts; otherwise empty. Short forms exist only for
// paths that exist.
std::wstring gbk_expressible_path(const std::wstring& path);
