/*
 * Finds a GBK spelling for a wide path: the path itself when it converts, else its 8.3 short form
 * when that converts, else empty.
 */
#include "platform/win32/gbk_path.h"

#include <windows.h>

#include "platform/win32/gbk_conversion.h"

namespace {

std::wstring short_path_of(const std::wstring& path) {
  DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  // The needed size can change between the calls if the path is renamed meanwhile.
  while (size > 0) {
    std::wstring short_path(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), short_path.data(), size);
    if (length == 0) return {};
    // A length below the buffer size is the result without terminator; a larger one is the size
    // now needed, so the loop retries with it.
    if (length < size) {
      short_path.resize(length);
      return short_path;
    }
    size = length;
  }
  return {};
}

}  // namespace

std::wstring gbk_expressible_path(const std::wstring& path) {
  if (path.empty() || converts_to_gbk(path)) return path;
  const std::wstring short_path = short_path_of(path);
  if (short_path.empty() || !converts_to_gbk(short_path)) return {};
  return short_path;
}
