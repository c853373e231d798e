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

void* library_function(LibraryHandle library, const char* name) {
  if (library == 0) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}
