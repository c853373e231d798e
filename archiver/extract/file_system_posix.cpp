/*
 * Implements the file system operations on POSIX. UTF-16 paths are converted to UTF-8 before each
 * system call. Output files are created exclusively and written through a descriptor owned by
 * PosixOutputFile, which also sets the times and permission bits on the open file. Windows
 * FILETIME values become timespec, and archive attributes become a mode. node_kind and
 * make_directory_level use lstat, so a symbolic link is reported rather than followed;
 * is_directory and create_directory_chain use stat and follow links.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "core/archive_error.h"
#include "core/text_codec.h"
#include "extract/file_system.h"
#include "extract/named_failure.h"
#include "sevenzip/archive_database.h"

namespace archiver::fs {
namespace {

// FILETIME counts 100 ns ticks; this is the count at the Unix epoch.
constexpr std::uint64_t filetime_unix_epoch = 116444736000000000ull;
constexpr std::uint64_t filetime_ticks_per_second = 10000000ull;
constexpr mode_t write_bits = 0222;
constexpr mode_t permission_bits = 0777;
// Requested modes, which the umask then narrows.
constexpr mode_t directory_mode = 0777;
constexpr mode_t file_mode = 0666;

std::string native(const std::u16string& path) { return utf16_to_utf8(path); }

timespec to_timespec(std::uint64_t filetime) {
  timespec ts{};
  // Times before 1970 become the epoch itself.
  if (filetime < filetime_unix_epoch) return ts;
  const std::uint64_t t = filetime - filetime_unix_epoch;
  ts.tv_sec = time_t(t / filetime_ticks_per_second);
  // For example, epoch + 15000000 ticks gives 1 s and 500000000 ns.
  ts.tv_nsec = long((t % filetime_ticks_per_second) * 100);
  return ts;
}

// The mode the archive's attributes ask for, from the one a file or folder has now.
mode_t mode_for(std::uint32_t attributes, mode_t current, bool is_directory) {
  // Only the rwx bits of the current mode are kept.
  mode_t mode = current & permission_bits;
  // Set-id and sticky bits from an archive are not honoured.
  if (attributes & attribute_unix_extension) mode = mode_t(attributes >> 16) & permission_bits;
  // Read-only clears every write bit of a file, turning 0644 into 0444; directories keep theirs.
  if ((attributes & attribute_read_only) && !is_directory) mode &= ~write_bits;
  return mode;
}

// The mode is touched only when the archive carries a Unix mode, or marks a file read-only.
bool may_change_mode(std::uint32_t attributes, bool is_directory) {
  return (attributes & attribute_unix_extension) || (!is_directory && (attributes & attribute_read_only));
}

// The process's umask, read where it can be read without setting it (which would race
// with files other threads create); nothing where it cannot.
std::optional<mode_t> process_umask() {
  // Read once per process; the function-local static makes the first call's initialisation
  // thread-safe.
  static const std::optional<mode_t> mask = []() -> std::optional<mode_t> {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return std::nullopt;
    std::optional<mode_t> found;
    char line[256];
    unsigned value = 0;
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        found = mode_t(value);
        break;
      }
    std::fclose(status);
    return found;
  }();
  return mask;
}

// The caller tells a full disk apart from other write failures: its user can free room.
[[noreturn]] void throw_write_failure(const char* what) {
  throw ArchiveError(ErrorKind::io_error, write_failure_reason(errno, what));
}

class PosixOutputFile : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void write(const std::uint8_t* data, std::size_t size) override {
    while (size > 0) {
      errno = 0;  // a write of nothing sets none
      const ssize_t n = ::write(fd_, data, size);
      // An interrupted call is simply retried.
      if (n < 0 && errno == EINTR) continue;
      // A zero-byte write leaves errno at 0, so the reason falls back to the given text.
      if (n <= 0) throw_write_failure("cannot write the file");
      // A partial write goes on with the remainder.
      data += n;
      size -= std::size_t(n);
    }
  }
  bool apply_attributes(std::uint32_t attributes) override {
    if (!may_change_mode(attributes, false)) return true;
    // Made by create_new_file: its mode follows from the umask, with no call to ask.
    mode_t current = 0;
    if (const auto mask = process_umask()) {
      // A umask of 022 gives 0666 & ~022 = 0644.
      current = file_mode & ~*mask;
    } else {
      struct stat st {};
      // If the mode cannot be read, it is left as is, and true still stops a second attempt by
      // name.
      if (::fstat(fd_, &st) != 0) return true;
      current = st.st_mode;
    }
    const mode_t mode = mode_for(attributes, current, false);
    if (mode != (current & permission_bits)) ::fchmod(fd_, mode);
    return true;
  }
  void set_mtime(std::uint64_t filetime) override {
    const timespec times[2] = {to_timespec(filetime), to_timespec(filetime)};
    ::futimens(fd_, times);
  }
  void close() override {
    // fd_ is cleared before closing, so the destructor never closes the descriptor twice, even
    // when close throws.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw_write_failure("cannot write the file");
  }

 private:
  int fd_;
};

}  // namespace

const char* write_failure_reason(int system_error, const char* otherwise) {
  // ENOSPC and EDQUOT both mean the user can free room.
  return system_error == ENOSPC || system_error == EDQUOT ? disk_full_text : otherwise;
}

bool is_directory(const std::u16string& path) {
  struct stat st {};
  // stat follows links: a link to a folder counts as a folder here.
  return ::stat(native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::u16string& path) {
  struct stat st {};
  // lstat counts a dangling link as existing.
  return ::lstat(native(path).c_str(), &st) == 0;
}

bool create_directory_chain(const std::u16string& path) {
  if (path.empty()) return false;
  if (is_directory(path)) return true;
  // Starting at 1 keeps an absolute path's root from becoming an empty level. "/a/b" gives "/a",
  // then "/a/b".
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != path_separator) continue;
    const std::u16string level = path.substr(0, i);
    if (is_directory(level)) continue;
    // A level that already exists is fine; the final check decides the result.
    if (::mkdir(native(level).c_str(), directory_mode) != 0 && errno != EEXIST) return false;
  }
  return is_directory(path);
}

NodeKind node_kind(const std::u16string& path) {
  const std::string p = native(path);
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return NodeKind::missing;
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    // The link is followed only to tell folders from the rest; a dangling link counts as
    // file_link.
    return ::stat(p.c_str(), &target) == 0 && S_ISDIR(target.st_mode) ? NodeKind::directory_link
                                                                       : NodeKind::file_link;
  }
  return S_ISDIR(st.st_mode) ? NodeKind::directory : NodeKind::file;
}

bool make_directory_level(const std::u16string& path) {
  const std::string p = native(path);
  if (::mkdir(p.c_str(), directory_mode) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  // lstat makes a link to a folder at this name give false.
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void remove_link(const std::u16string& path) { ::unlink(native(path).c_str()); }

std::unique_ptr<OutputFile> create_new_file(const std::u16string& path) {
  // O_EXCL fails when anything, even a symbolic link, already has the name, so no existing file is
  // opened.
  const int fd = ::open(native(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, file_mode);
  if (fd < 0) {
    if (errno == EEXIST) return nullptr;
    throw_write_failure("cannot create the file");
  }
  return std::make_unique<PosixOutputFile>(fd);
}

bool replace_file(const std::u16string& from, const std::u16string& to) {
  // rename replaces an existing target whatever its own permission bits are.
  return std::rename(native(from).c_str(), native(to).c_str()) == 0;
}

void remove_file(const std::u16string& path) { ::unlink(native(path).c_str()); }

void apply_attributes(const std::u16string& path, std::uint32_t attributes, bool is_directory) {
  // Nothing that could change the mode: spare the stat.
  if (!may_change_mode(attributes, is_directory)) return;
  const std::string p = native(path);
  struct stat st {};
  // A path that cannot be read is left alone.
  if (::stat(p.c_str(), &st) != 0) return;
  const mode_t mode = mode_for(attributes, st.st_mode, is_directory);
  if (mode != (st.st_mode & permission_bits)) ::chmod(p.c_str(), mode);
}

void set_directory_mtime(const std::u16string& path, std::uint64_t filetime) {
  // Sets both access and modification time; flag 0 follows a link.
  const timespec times[2] = {to_timespec(filetime), to_timespec(filetime)};
  ::utimensat(AT_FDCWD, native(path).c_str(), times, 0);
}

}  // namespace archiver::fs
