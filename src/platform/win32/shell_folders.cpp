#include "platform/shell_folders.h"

#include <windows.h>
#include <shlobj.h>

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

std::wstring shell_folder(int csidl) {
  wchar_t buffer[MAX_PATH + 1] = {};
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) return {};
  return buffer;
}

std::wstring system_directory() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return {};
  return std::wstring(buffer, length);
}

std::wstring with_backslash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

}  // namespace

Text special_folder_path(int folder_id) {
  switch (folder_id) {
    case special_folder_desktop: return wide_to_gbk(with_backslash(shell_folder(CSIDL_DESKTOPDIRECTORY)));
    case special_folder_programs: return wide_to_gbk(with_backslash(shell_folder(CSIDL_PROGRAMS)));
    case special_folder_system: return wide_to_gbk(with_backslash(system_directory()));
    case special_folder_temp: return wide_to_gbk(temp_folder());
    default: return {};
  }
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
