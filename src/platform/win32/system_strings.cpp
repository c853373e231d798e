#include "platform/system_strings.h"

#include <windows.h>

#include <string>

#include "platform/win32/gbk_conversion.h"

namespace {

// Loaded by its full path in the system directory, never by a bare name: a shell32.dll
// planted in the program's or the current folder is never bound.
class SystemLibrary {
 public:
  explicit SystemLibrary(const wchar_t* file_name) {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return;
    const std::wstring path = std::wstring(folder, length) + L"\\" + file_name;
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  ~SystemLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_ = nullptr;
};

// The system's own tables hold no longer captions.
constexpr int string_buffer_length = 256;

}  // namespace

Text shell32_string(unsigned id) {
  const SystemLibrary shell32(L"shell32.dll");
  if (shell32.get() == nullptr) return {};
  wchar_t buffer[string_buffer_length] = {};
  const int length = LoadStringW(shell32.get(), id, buffer, string_buffer_length);
  if (length <= 0) return {};
  return wide_to_gbk(std::wstring(buffer, static_cast<std::size_t>(length)));
}
