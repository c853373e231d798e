#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/library.h"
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

// A drive path (C:\...) or a UNC path (\\server\...): a bare name would send the
// loader searching.
bool is_full_path(const std::wstring& path) {
  const bool drive = path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                     path[1] == L':' && path[2] == L'\\';
  const bool unc = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
  return drive || unc;
}

}  // namespace

LibraryHandle load_verified_library(const Text& full_path, const std::uint8_t* expected,
                                    std::size_t expected_size) {
  const std::wstring path = gbk_to_wide(full_path);
  // Read sharing only: nobody can rewrite the file between the check and the mapping.
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 0;
  if (!file_content_is(file.get(), expected, expected_size)) return 0;
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return reinterpret_cast<LibraryHandle>(module);
}

LibraryHandle load_library_at_path(const Text& full_path) {
  const std::wstring path = gbk_to_wide(full_path);
  if (!is_full_path(path)) return 0;
  // The file itself by its path; what it imports from System32 only, never from the
  // folder it was written to.
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return reinterpret_cast<LibraryHandle>(module);
}

void* library_function(LibraryHandle library, const char* name) {
  if (library == 0) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}
