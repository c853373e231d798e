#include "platform/shell_folders.h"

#include <windows.h>

#include <string>

#include "platform/win32/gbk_conversion.h"
#include "platform/win32/full_path.h"

namespace {

std::wstring temp_folder() {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length + 1);
  }
  if (buffer.back() != L'\\') buffer += L'\\';
  return buffer;
}

}  // namespace

Text special_folder_path(int folder_id) {
  if (folder_id == special_folder_temp) return wide_to_gbk(temp_folder());
  return {};
}

Text temp_file_name(const Text& folder) {
  const std::wstring wide_folder = gbk_to_wide(folder);
  if (wide_folder.empty()) return {};
  wchar_t name[MAX_PATH + 1] = {};
  if (GetTempFileNameW(wide_folder.c_str(), L"", 0, name) == 0) return {};
  // The reserved file goes again: the caller wants the name, usually for a directory.
  if (!DeleteFileW(name)) return {};
  return wide_to_gbk(full_path_of(name));
}
