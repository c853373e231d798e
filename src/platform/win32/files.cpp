/*
 * Reads and writes whole files through GBK paths, and places a file where no link or earlier entry
 * can redirect it. Every write goes through write_all, which first drops the cached parsed
 * profiles so a later profile read sees the new bytes. write_file_in_own_place clears the usual
 * name, creates the file new there and lets the caller accept it; when that fails it retries once
 * in a directory made fresh. Transfers move in 64 MiB pieces because the Win32 calls take 32-bit
 * counts.
 */
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "platform/shell_folders.h"
#include "platform/win32/full_path.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/profile_cache.h"
#include "platform/win32/unique_handle.h"

namespace {

// ReadFile and WriteFile take 32-bit counts; whole files move in pieces of this size.
constexpr std::size_t io_piece_size = 1u << 26;

// disposition is CREATE_ALWAYS (create or truncate) or CREATE_NEW (fail if anything stands at the
// name). Sharing mode 0 keeps others out while writing. A failure midway returns false and leaves
// the partly written file.
bool write_all(const Text& path, const Bytes& data, DWORD disposition) {
  if (path.empty()) return false;
  forget_cached_profiles();
  UniqueHandle file(CreateFileW(gbk_to_wide(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const auto wanted = static_cast<DWORD>(std::min(io_piece_size, data.size() - done));
    DWORD written = 0;
    // A successful write of zero bytes would loop forever, so it counts as failure.
    if (!WriteFile(file.get(), data.data() + done, wanted, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

Text with_backslash(const Text& folder) {
  if (folder.empty() || folder.back() == '\\') return folder;
  return folder + "\\";
}

// Free only when the lookup fails for a missing file or folder; any other error, such as access
// denied, counts as taken.
bool name_is_free(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Order matters: the name is cleared, then the file is created new so nothing put there in between
// is written through, then accept, when given, checks the result.
bool placed(const Text& path, const Bytes& data, const std::function<bool(const Text&)>& accept) {
  return remove_plain_file(path) && write_new_file(path, data) && (!accept || accept(path));
}

}  // namespace

// Sharing every access lets a file others are writing or deleting still be read. The size at open
// sets the buffer: a file that shrinks comes back shorter, and growth past that size is not read.
Bytes read_whole_file(const Text& path) {
  if (path.empty()) return {};
  UniqueHandle file(CreateFileW(gbk_to_wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return {};
  // A size beyond what a buffer can hold, like a failed allocation below, gives empty bytes just
  // as a missing file does.
  if (static_cast<std::uint64_t>(size.QuadPart) > Bytes().max_size()) return {};
  Bytes data;
  try {
    data.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const auto wanted = static_cast<DWORD>(std::min(io_piece_size, data.size() - done));
    DWORD got = 0;
    if (!ReadFile(file.get(), data.data() + done, wanted, &got, nullptr)) return {};
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  data.resize(done);
  return data;
}

bool write_whole_file(const Text& path, const Bytes& data) { return write_all(path, data, CREATE_ALWAYS); }

bool write_new_file(const Text& path, const Bytes& data) { return write_all(path, data, CREATE_NEW); }

// True when the name is free or its plain file is gone; a directory or a link at the name returns
// false and stays. Read-only is cleared first, as DeleteFileW refuses such a file.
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

// Returns the path written, or empty. For folder "C:\T" and name "a.dll" it tries "C:\T\a.dll"
// first, then "a.dll" inside the directory make_fresh_directory returns.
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

bool delete_file(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  if (wide.empty()) return false;
  return DeleteFileW(wide.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool schedule_removal_at_restart(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  return !wide.empty() && MoveFileExW(wide.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

// Any successful attribute lookup counts, file or directory; a lookup failing for any reason
// counts as absent.
bool path_exists(const Text& path) {
  if (path.empty()) return false;
  return GetFileAttributesW(gbk_to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
