#include "platform/path_on_disk.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/host_system.h"
#include "platform/win32/full_path.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

namespace {

constexpr wchar_t long_path_prefix[] = L"\\\\?\\";
constexpr wchar_t long_unc_prefix[] = L"\\\\?\\UNC\\";

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring without_trailing_separators(std::wstring path) {
  while (!path.empty() && is_separator(path.back())) path.pop_back();
  return path;
}

// The "\\?\" form, so that no component is reinterpreted and long trees are reached.
std::wstring long_form(const std::wstring& full) {
  if (full.rfind(long_path_prefix, 0) == 0) return full;
  if (full.size() >= 2 && is_separator(full[0]) && is_separator(full[1])) return long_unc_prefix + full.substr(2);
  return long_path_prefix + full;
}

std::wstring plain_form(const std::wstring& path) {
  if (path.rfind(long_unc_prefix, 0) == 0) return L"\\\\" + path.substr(wcslen(long_unc_prefix));
  if (path.rfind(long_path_prefix, 0) == 0) return path.substr(wcslen(long_path_prefix));
  return path;
}

bool same_text_ignoring_case(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
             CSTR_EQUAL;
}

std::vector<std::wstring> components_of(const std::wstring& relative) {
  std::vector<std::wstring> components;
  std::wstring current;
  for (wchar_t c : relative) {
    if (is_separator(c)) {
      if (!current.empty()) components.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) components.push_back(current);
  return components;
}

bool is_drive_letter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// "D:" alone names the current directory of drive D, never its root.
bool is_bare_drive(const std::wstring& path) { return path.size() == 2 && is_drive_letter(path[0]) && path[1] == L':'; }

// The form that opens a directory itself: a drive root keeps its backslash, or the
// volume would be opened instead.
std::wstring openable_form(const std::wstring& full) { return long_form(full) + (is_bare_drive(full) ? L"\\" : L""); }

bool is_link(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Where the system says the entry lies, in plain form; the entry itself when it is a
// link on a system that can open one as such. Empty when it cannot be opened.
std::wstring final_dos_path_of(const std::wstring& long_path) {
  // Attribute access alone: no share mode of another opener stands in its way.
  const UniqueHandle handle(CreateFileW(long_path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
  if (!handle) return {};
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(handle.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                   VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return plain_form(buffer);
    }
    buffer.resize(length + 1);
  }
}

}  // namespace

PathOnDisk examine_path_below(const Text& folder, const Text& path) {
  std::wstring wide_folder = gbk_to_wide(folder);
  if (is_bare_drive(wide_folder)) wide_folder += L'\\';
  const std::wstring wide_path = gbk_to_wide(path);
  if (wide_folder.empty() || wide_path.empty()) return PathOnDisk::unusable;
  const std::wstring full_folder = without_trailing_separators(full_path_of(wide_folder));
  const std::wstring full_path = without_trailing_separators(full_path_of(wide_path));
  if (full_folder.empty() || full_path.size() <= full_folder.size() + 1) return PathOnDisk::unusable;
  if (!same_text_ignoring_case(full_path.substr(0, full_folder.size()), full_folder) ||
      !is_separator(full_path[full_folder.size()]))
    return PathOnDisk::unusable;
  const std::vector<std::wstring> components = components_of(full_path.substr(full_folder.size()));
  if (components.empty()) return PathOnDisk::unusable;

  std::wstring reached = long_form(full_folder);
  for (std::size_t i = 0; i < components.size(); ++i) {
    reached += L"\\" + components[i];
    const DWORD attributes = GetFileAttributesW(reached.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathOnDisk::missing;
    const bool last = i + 1 == components.size();
    if (is_link(attributes)) return last ? PathOnDisk::link : PathOnDisk::through_link;
    if (!last && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return PathOnDisk::missing;
  }
  // Some links show no attribute of their own (a Unix symbolic link to a file, under
  // Wine): where the system says the entry lies tells them. The folder is resolved the
  // same way, so a folder on a substituted or network drive still matches.
  const std::wstring folder_final = final_dos_path_of(openable_form(full_folder));
  const std::wstring entry_final = final_dos_path_of(reached);
  if (folder_final.empty() || entry_final.empty()) return PathOnDisk::unusable;
  std::wstring expected = without_trailing_separators(folder_final);
  for (const std::wstring& component : components) expected += L"\\" + component;
  return same_text_ignoring_case(entry_final, expected) ? PathOnDisk::plain : PathOnDisk::link;
}

bool delete_link(const Text& path) {
  if (running_under_wine()) return false;
  const std::wstring wide = gbk_to_wide(path);
  if (wide.empty()) return false;
  const std::wstring full = full_path_of(wide);
  if (full.empty()) return false;
  const std::wstring target = long_form(without_trailing_separators(full));
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !is_link(attributes)) return false;
  // Neither call follows a link on Windows: each removes the reparse point itself.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return RemoveDirectoryW(target.c_str()) != 0;
  return DeleteFileW(target.c_str()) != 0;
}
