#include "platform/win32/full_path.h"

#include <windows.h>

std::wstring full_path_of(const std::wstring& path) {
  if (path.empty()) return {};
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  // The needed size can change between the calls if the current directory does.
  while (size > 0) {
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0) return {};
    if (length < size) {
      full.resize(length);
      return full;
    }
    size = length;
  }
  return {};
}
