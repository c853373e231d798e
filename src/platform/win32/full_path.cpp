#include "platform/win32/full_path.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

#include "platform/win32/unique_handle.h"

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

namespace {

using QueryObjectFunction = LONG(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);

constexpr LONG status_info_length_mismatch = static_cast<LONG>(0xC0000004);
constexpr LONG status_buffer_overflow = static_cast<LONG>(0x80000005);
constexpr LONG status_buffer_too_small = static_cast<LONG>(0xC0000023);

}  // namespace

// The object's own name, asked of ntdll: GetFinalPathNameByHandleW gives up on names
// beyond MAX_PATH under Wine, and extracted trees go deeper.
std::wstring final_path_of(const std::wstring& path) {
  if (path.empty()) return {};
  static const auto query_object = reinterpret_cast<QueryObjectFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  if (query_object == nullptr) return {};
  const UniqueHandle opened(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!opened) return {};
  std::vector<unsigned char> buffer(sizeof(OBJECT_NAME_INFORMATION) + MAX_PATH * sizeof(wchar_t));
  for (int attempt = 0; attempt < 4; ++attempt) {
    ULONG needed = 0;
    const LONG status = query_object(opened.get(), ObjectNameInformation, buffer.data(),
                                     static_cast<ULONG>(buffer.size()), &needed);
    if (status >= 0) {
      const auto* name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data());
      return std::wstring(name->Name.Buffer, name->Name.Length / sizeof(wchar_t));
    }
    if (status != status_info_length_mismatch && status != status_buffer_overflow &&
        status != status_buffer_too_small)
      return {};
    buffer.resize(std::max<std::size_t>(needed, buffer.size() * 2));
  }
  return {};
}

bool is_entry_itself(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
  const std::wstring full = full_path_of(path);
  const std::size_t separator = full.find_last_of(L"\\/");
  if (separator == std::wstring::npos || separator + 1 == full.size()) return false;
  // The folder resolved on its own: a link above the name leads both paths alike.
  const std::wstring resolved = final_path_of(full);
  // A drive's root keeps its backslash; another folder is opened without one, which the
  // "\\?\" form does not strip.
  std::wstring folder = full.substr(0, separator);
  if (folder.empty() || folder.back() == L':') folder += L'\\';
  std::wstring expected = final_path_of(folder);
  if (resolved.empty() || expected.empty()) return false;
  if (expected.back() != L'\\') expected += L'\\';
  expected += full.substr(separator + 1);
  return CompareStringOrdinal(resolved.c_str(), static_cast<int>(resolved.size()), expected.c_str(),
                              static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}
