#pragma once
#include <string>

// GetFullPathNameW of any length; empty when it fails.
std::wstring full_path_of(const std::wstring& path);
