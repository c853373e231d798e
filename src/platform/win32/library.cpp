#include "platform/library.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/full_path.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

namespace {

bool file_content_is(HANDLE file, const std::uint8_t* expected, std::size_t expected_size) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || static_cast<std::uint64_t>(size.QuadPart) != expected_size) return false;
  std::vector<std::uint8_t> buffer(1 << 16);
  std::size_t compared = 0;
  while (compared < expected_size) {
    DWORD got = 0;
    const auto want = static_cast<DWORD>(std::min(buffer.size(), expected_size - compared));
    if (!ReadFile(file, buffer.data(), want, &got, nullptr) || got != want) return false;
    if (std::memcmp(buffer.data(), expected + compared, got) != 0) return false;
    compared += got;
  }
  return true;
}

// A drive path ("C:\...") or a share ("\\server\..."): a bare or relative name would be
// looked up along the search path, not at the file whose bytes were checked.
bool is_absolute_path(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return true;
  return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// The file itself by its path; its own dependencies (bcrypt.dll, ...) from System32
// only, never from the folder it stands in, which is the temp folder anyone can write to.
HMODULE load_with_system32_dependencies(const std::wstring& path) {
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

bool limit_library_search_to_system32() {
  // Drops the current directory from the search on every system, also where the call
  // below is missing (Windows 7 without KB2533623).
  SetDllDirectoryW(L"");
  // Bound at run time so the program still starts on such a system.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return false;
  auto set_default_directories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  return set_default_directories != nullptr && set_default_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void bind_late_system_libraries() {
  static const wchar_t* const late_libraries[] = {L"windowscodecs.dll"};
  wchar_t system[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return;
  for (const wchar_t* name : late_libraries) {
    // Kept for the life of the process, as the delay imports would keep them.
    LoadLibraryExW((std::wstring(system, length) + L"\\" + name).c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
}

LibraryHandle load_verified_library(const Text& full_path, const std::uint8_t* expected,
                                    std::size_t expected_size) {
  const std::wstring path = gbk_to_wide(full_path);
  if (!is_absolute_path(path)) return 0;
  // Read sharing only: nobody can rewrite the file between the check and the mapping.
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 0;
  // Held, the file cannot be renamed away; a link under the name is never followed.
  if (!is_entry_itself(path)) return 0;
  if (!file_content_is(file.get(), expected, expected_size)) return 0;
  return reinterpret_cast<LibraryHandle>(load_with_system32_dependencies(path));
}

LibraryHandle load_library_at_path(const Text& full_path) {
  const std::wstring path = gbk_to_wide(full_path);
  if (!is_absolute_path(path)) return 0;
  return reinterpret_cast<LibraryHandle>(load_with_system32_dependencies(path));
}

void* library_function(LibraryHandle library, const char* name) {
  if (library == 0) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

void release_library(LibraryHandle library) {
  if (library != 0) FreeLibrary(reinterpret_cast<HMODULE>(library));
}
