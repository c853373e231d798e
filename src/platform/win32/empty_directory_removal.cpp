/*
 * Removes a directory only when it is empty; an unconvertible path fails.
 */
#include <windows.h>

#include "platform/files.h"
#include "platform/win32/gbk_conversion.h"

bool remove_empty_directory(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  return !wide.empty() && RemoveDirectoryW(wide.c_str()) != 0;
}
