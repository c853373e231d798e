#include "platform/shell_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>

#include "platform/win32/gbk_conversion.h"
#include "platform/win32/full_path.h"
#include "platform/win32/gbk_path.h"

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

constexpr int fresh_directory_attempts = 64;

bool is_absolute_path(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return true;
  return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

// Unpredictable enough that two processes starting together pick different names;
// a collision only costs another attempt.
std::uint32_t name_seed() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  return static_cast<std::uint32_t>(counter.QuadPart) ^ (GetCurrentProcessId() << 16) ^
         static_cast<std::uint32_t>(GetTickCount64());
}

std::wstring hex_name(std::uint32_t value) {
  // Upper-case hex digits without leading zeros, as GetTempFileName spells its names,
  // spelt here rather than by the wide printf (11 KB).
  value &= 0xFFFFFu;
  std::wstring digits;
  do {
    digits.insert(digits.begin(), L"0123456789ABCDEF"[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return digits + L".tmp";
}

// A folder the system gives must be spelt in GBK, in its short form if need be.
Text gbk_folder(const std::wstring& folder) { return folder.empty() ? Text() : wide_to_gbk(gbk_expressible_path(folder)); }

}  // namespace

Text special_folder_path(int folder_id) {
  switch (folder_id) {
    case special_folder_desktop: return gbk_folder(with_backslash(shell_folder(CSIDL_DESKTOPDIRECTORY)));
    case special_folder_programs: return gbk_folder(with_backslash(shell_folder(CSIDL_PROGRAMS)));
    case special_folder_system: return gbk_folder(with_backslash(system_directory()));
    case special_folder_temp: return gbk_folder(temp_folder());
    default: return {};
  }
}

Text start_menu_folder(bool all_users) {
  return gbk_folder(with_backslash(shell_folder(all_users ? CSIDL_COMMON_STARTMENU : CSIDL_STARTMENU)));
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

Text make_fresh_directory(const Text& folder) {
  std::wstring wide_folder = gbk_to_wide(folder);
  if (!is_absolute_path(wide_folder)) return {};
  Text prefix = folder;
  if (wide_folder.back() != L'\\') {
    wide_folder += L'\\';
    prefix += '\\';
  }
  std::uint32_t value = name_seed();
  for (int attempt = 0; attempt < fresh_directory_attempts; ++attempt) {
    const std::wstring name = hex_name(value);
    if (CreateDirectoryW((wide_folder + name).c_str(), nullptr)) return prefix + wide_to_gbk(name);
    // Only a taken name is worth another try; a missing or closed folder stays so.
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return {};
    value = value * 1664525u + 1013904223u;
  }
  return {};
}
