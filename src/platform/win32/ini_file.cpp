/*
 * Reads and writes INI values, keeping up to four parsed files in a round-robin cache keyed by
 * path and checked against size and last write time. load_profile puts a bare name into the
 * Windows directory, returns the cached index while the stamp still matches, and otherwise parses
 * the file into the next slot. Writes go through update_profile_text and write_whole_file, which
 * clears the whole cache. The slots hold shared pointers, so an index already handed out stays
 * valid after its slot is reused.
 */
#include "platform/ini_file.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/profile_index.h"
#include "platform/profile_update.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/profile_cache.h"

namespace {

// The last few files read stay parsed while they are unchanged on disk, as the
// system's own profile cache keeps them: start-up reads data.ini hundreds of times.
// Of the large files (an uninstall record of a big product) one at most is kept.
constexpr std::size_t cached_file_count = 4;
// 4 MiB; loading a file above it clears every other large entry, so at most one large file stays
// cached.
constexpr std::uint64_t large_profile_size = 4u << 20;

// All zeros with exists false stands for a missing file or a directory; stamps differ when an edit
// changes size or write time.
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::uint64_t written = 0;
  bool operator==(const FileStamp&) const = default;
};

struct CachedProfile {
  Text path;
  FileStamp stamp;
  std::shared_ptr<const ProfileIndex> index;
};

// Slots are reused in turn through next_slot, whatever was used last; a cleared slot has a null
// index and never matches.
std::array<CachedProfile, cached_file_count> cache;
std::size_t next_slot = 0;

Text windows_directory() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  // Zero is failure; a value above MAX_PATH is the size needed, so such a directory is given up.
  if (length == 0 || length > MAX_PATH) return {};
  return wide_to_gbk(std::wstring(buffer, length));
}

// Leading bytes up to 0x20 are dropped. A name holding a slash or backslash is used as given; a
// bare "data.ini" becomes the Windows directory plus "\data.ini".
Text resolve_profile_path(const Text& file) {
  std::size_t first = 0;
  while (first < file.size() && static_cast<unsigned char>(file[first]) <= 0x20) ++first;
  const Text name = file.substr(first);
  if (name.empty()) return {};
  if (find_last_single_byte(name, '\\') != not_found || find_last_single_byte(name, '/') != not_found)
    return name;
  const Text windows = windows_directory();
  return windows.empty() ? Text() : windows + "\\" + name;
}

FileStamp stamp_of(const Text& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(gbk_to_wide(path).c_str(), GetFileExInfoStandard, &data)) return {};
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {};
  return {true, (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
          (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime};
}

// One shared empty index stands for every missing, oversized or unreadable file, so every lookup
// in it finds nothing.
std::shared_ptr<const ProfileIndex> empty_profile() {
  static const auto empty = std::make_shared<const ProfileIndex>(Bytes{});
  return empty;
}

bool is_large(const CachedProfile& entry) { return entry.stamp.size > large_profile_size; }

// Clears the entry for this path, so one file never fills two slots, and when large is set, every
// large entry as well.
void forget(const Text& path, bool large) {
  for (CachedProfile& entry : cache)
    if (entry.path == path || (large && is_large(entry))) entry = CachedProfile{};
}

}  // namespace

void forget_cached_profiles() {
  for (CachedProfile& entry : cache) entry = CachedProfile{};
}

namespace {

std::shared_ptr<const ProfileIndex> load_profile(const Text& file) {
  const Text path = resolve_profile_path(file);
  if (path.empty()) return empty_profile();
  const FileStamp stamp = stamp_of(path);
  // A missing file, a directory or a file over profile_file_size_limit reads as empty, so every
  // key is absent.
  if (!stamp.exists || stamp.size > profile_file_size_limit) return empty_profile();
  for (const CachedProfile& entry : cache)
    if (entry.index && entry.path == path && entry.stamp == stamp) return entry.index;
  Bytes bytes = read_whole_file(path);
  if (bytes.size() > profile_file_size_limit) return empty_profile();  // grew meanwhile
  // Forgetting runs before the slot is taken, so it cannot clear the new entry.
  forget(path, bytes.size() > large_profile_size);
  CachedProfile& slot = cache[next_slot];
  next_slot = (next_slot + 1) % cache.size();
  // The stamp from before the read is stored; a change during the read makes the next stamp differ
  // and forces a reparse.
  slot = CachedProfile{path, stamp, std::make_shared<const ProfileIndex>(std::move(bytes))};
  return slot.index;
}

}  // namespace

// Out of memory is no missing key: it goes on to the program's fault handler.
Text read_ini_value(const Text& file, const Text& section, const Text& key) {
  return profile_value(*load_profile(file), section, key);
}

TextArray ini_section_names(const Text& file) { return profile_section_names(*load_profile(file)); }

// Rewrites the whole file, starting from empty text when none exists. Fails when the path cannot
// be resolved, the file is too large, update_profile_text yields nothing or writing fails.
bool write_ini_value(const Text& file, const Text& section, const Text& key, const Text& value) {
  const Text path = resolve_profile_path(file);
  if (path.empty()) return false;
  const FileStamp stamp = stamp_of(path);
  if (stamp.size > profile_file_size_limit) return false;
  const Bytes old = stamp.exists ? read_whole_file(path) : Bytes{};
  // An unreadable file is not rewritten from nothing.
  if (old.empty() && stamp.size > 0) return false;
  const std::optional<Bytes> updated = update_profile_text(old, section, key, value);
  return updated && write_whole_file(path, *updated);
}
