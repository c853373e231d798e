/*
 * Places new files and directories where leftover contents cannot be taken for them.
 * write_file_in_own_place clears any plain file under the usual name and writes a new one; if any
 * step fails or the accept check refuses it, it writes into a freshly made directory instead.
 * own_directory_in likewise prefers the usual name, takes it only when it is a real directory
 * rather than a link, and otherwise falls back to a fresh directory. Removal never follows a link
 * and never touches a directory.
 */
#include <windows.h>

#include "platform/files.h"
#include "platform/shell_folders.h"
#include "platform/win32/full_path.h"
#include "platform/win32/gbk_conversion.h"

namespace {

Text with_backslash(const Text& folder) {
  if (folder.empty() || folder.back() == '\\') return folder;
  return folder + "\\";
}

// Free only when the lookup fails because nothing is there; any other error, such as denied
// access, counts as taken.
bool name_is_free(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool is_plain_directory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         is_entry_itself(path);
}

// Steps run in order and stop at the first failure: old entry gone, new file written, then the
// optional accept check sees the path.
bool placed(const Text& path, const Bytes& data, const std::function<bool(const Text&)>& accept) {
  return remove_plain_file(path) && write_new_file(path, data) && (!accept || accept(path));
}

}  // namespace

bool remove_plain_file(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  if (wide.empty()) return false;
  if (name_is_free(wide)) return true;
  // Wine deletes what a Unix file link leads to, not the link: only the entry itself goes.
  if (!is_entry_itself(wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(wide.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

Text write_file_in_own_place(const Text& folder, const Text& name, const Bytes& data,
                             const std::function<bool(const Text&)>& accept) {
  if (folder.empty() || name.empty()) return {};
  const Text usual = with_backslash(folder) + name;
  if (placed(usual, data, accept)) return usual;
  // Nothing but this run can have put anything into a directory it made itself.
  const Text fresh = make_fresh_directory(folder);
  if (fresh.empty()) return {};
  const Text copy = fresh + "\\" + name;
  if (placed(copy, data, accept)) return copy;
  return {};
}

Text own_directory_in(const Text& folder, const Text& name, bool emptied) {
  if (folder.empty() || name.empty()) return {};
  const Text usual = with_backslash(folder) + name;
  const std::wstring wide = gbk_to_wide(usual);
  if (!wide.empty()) {
    if (emptied && is_plain_directory(wide)) delete_directory(usual);
    CreateDirectoryW(wide.c_str(), nullptr);
    // Checked once it stands: a link put there meanwhile is found as well.
    if (is_plain_directory(wide)) return usual;
  }
  return make_fresh_directory(folder);
}
