#include "platform/directories.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ignore_failure.h"
#include "platform/shell_folders.h"
#include "platform/win32/full_path.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

namespace {

constexpr wchar_t long_path_prefix[] = L"\\\\?\\";
constexpr wchar_t long_unc_prefix[] = L"\\\\?\\UNC\\";

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool is_drive_letter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

std::wstring without_trailing_separators(std::wstring path) {
  while (!path.empty() && is_separator(path.back())) path.pop_back();
  return path;
}

// "C:", "C:\" and "C:/" name a whole drive; "C:" alone would otherwise resolve to the
// drive's current directory and escape the check on the full path.
bool is_bare_drive(const std::wstring& path) {
  const std::wstring trimmed = without_trailing_separators(path);
  return trimmed.size() == 2 && is_drive_letter(trimmed[0]) && trimmed[1] == L':';
}

// True for a drive root, a share root "\\server\share" and a volume name, in plain or
// "\\?\" form, after GetFullPathNameW has made the path absolute.
bool is_volume_root(const std::wstring& full) {
  std::wstring path = without_trailing_separators(full);
  if (path.rfind(long_unc_prefix, 0) == 0) {
    path = L"\\\\" + path.substr(wcslen(long_unc_prefix));
  } else if (path.rfind(long_path_prefix, 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) {
    path = path.substr(wcslen(long_path_prefix));
    if (is_bare_drive(path) || path.empty()) return true;
    // A volume GUID path or device name with no folder below it.
    return path.find_first_of(L"\\/") == std::wstring::npos;
  }
  if (path.empty() || is_bare_drive(path)) return true;
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    int components = 0;
    bool in_component = false;
    for (std::size_t i = 2; i < path.size(); ++i) {
      if (is_separator(path[i])) {
        in_component = false;
      } else if (!in_component) {
        in_component = true;
        ++components;
      }
    }
    return components <= 2;
  }
  return false;
}

// The "\\?\" form lifts the MAX_PATH limit, which extracted trees can exceed.
std::wstring long_form(const std::wstring& full) {
  if (full.rfind(long_path_prefix, 0) == 0) return full;
  if (full.size() >= 2 && is_separator(full[0]) && is_separator(full[1]))
    return long_unc_prefix + full.substr(2);
  return long_path_prefix + full;
}

void clear_read_only(const std::wstring& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return;
  DWORD cleared = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (cleared == 0) cleared = FILE_ATTRIBUTE_NORMAL;
  SetFileAttributesW(path.c_str(), cleared);
}

bool is_link(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Deletes the files of one directory and returns its real subdirectories. A junction
// or directory link is removed as the link itself, never entered.
bool empty_directory_level(const std::wstring& directory, std::vector<std::wstring>& subdirectories) {
  WIN32_FIND_DATAW entry{};
  UniqueFindHandle search(FindFirstFileExW((directory + L"\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
  if (!search) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool all_removed = true;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring child = directory + L"\\" + name;
    const DWORD attributes = entry.dwFileAttributes;
    clear_read_only(child, attributes);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      if (is_link(attributes))
        all_removed = RemoveDirectoryW(child.c_str()) != 0 && all_removed;
      else
        subdirectories.push_back(child);
    } else if (is_link(attributes) || is_entry_itself(child)) {
      all_removed = DeleteFileW(child.c_str()) != 0 && all_removed;
    } else {
      // Wine shows a Unix file link as a plain file and deletes what it leads to.
      all_removed = false;
    }
  } while (FindNextFileW(search.get(), &entry));
  return GetLastError() == ERROR_NO_MORE_FILES && all_removed;
}

// Depth-first without recursion, so a deep tree cannot exhaust the stack.
bool remove_tree(const std::wstring& top) {
  std::vector<std::pair<std::wstring, bool>> pending{{top, false}};
  bool all_removed = true;
  while (!pending.empty()) {
    auto [directory, emptied] = pending.back();
    if (emptied) {
      pending.pop_back();
      all_removed = RemoveDirectoryW(directory.c_str()) != 0 && all_removed;
      continue;
    }
    pending.back().second = true;
    std::vector<std::wstring> subdirectories;
    all_removed = empty_directory_level(directory, subdirectories) && all_removed;
    for (auto& subdirectory : subdirectories) pending.emplace_back(std::move(subdirectory), false);
  }
  return all_removed;
}

Text with_backslash(const Text& folder) {
  if (folder.empty() || folder.back() == '\\') return folder;
  return folder + "\\";
}

DWORD attributes_of(const Text& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(gbk_to_wide(path).c_str());
}

bool is_plain_directory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         is_entry_itself(path);
}

}  // namespace

bool create_directory(const Text& path) {
  if (path.empty()) return false;
  return CreateDirectoryW(gbk_to_wide(path).c_str(), nullptr) != 0;
}

bool directory_exists(const Text& path) {
  const DWORD attributes = attributes_of(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool delete_directory(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  if (wide.empty() || is_bare_drive(wide)) return false;
  const std::wstring full = full_path_of(wide);
  if (full.empty() || is_volume_root(full)) return false;
  const std::wstring target = long_form(without_trailing_separators(full));
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return false;
  clear_read_only(target, attributes);
  if (is_link(attributes)) return RemoveDirectoryW(target.c_str()) != 0;
  remove_tree(target);
  return GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool remove_empty_directory(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  return !wide.empty() && RemoveDirectoryW(wide.c_str()) != 0;
}

Text own_directory_in(const Text& folder, const Text& name, bool emptied) {
  if (folder.empty() || name.empty()) return {};
  const Text usual = with_backslash(folder) + name;
  const std::wstring wide = gbk_to_wide(usual);
  if (!wide.empty()) {
    // Files still in use stay, as they may; the directory is checked below either way.
    if (emptied && is_plain_directory(wide)) ignore_failure(delete_directory(usual));
    CreateDirectoryW(wide.c_str(), nullptr);
    // Checked once it stands: a link put there meanwhile is found as well.
    if (is_plain_directory(wide)) return usual;
  }
  return make_fresh_directory(folder);
}
