#include <windows.h>

#include "core/archive_error.h"
#include "extract/file_system.h"
#include "extract/named_failure.h"
#include "sevenzip/archive_database.h"

namespace archiver::fs {
namespace {

// Paths this long need the extended prefix to pass MAX_PATH.
constexpr std::size_t kLongPathThreshold = 240;

std::wstring native(const std::u16string& path) {
  std::wstring w(path.begin(), path.end());
  if (w.size() >= kLongPathThreshold && w.size() > 2 && w[1] == L':' && w[2] == L'\\')
    return L"\\\\?\\" + w;
  return w;
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  BOOL reset() {
    BOOL ok = TRUE;
    if (valid()) ok = CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

FILETIME to_filetime(std::uint64_t t) {
  FILETIME ft;
  ft.dwLowDateTime = DWORD(t);
  ft.dwHighDateTime = DWORD(t >> 32);
  return ft;
}

constexpr DWORD kLargestWrite = 1u << 30;

// The caller tells a full disk apart from other write failures: its user can free room.
[[noreturn]] void throw_write_failure(const char* what) {
  throw ArchiveError(ErrorKind::io_error, write_failure_reason(static_cast<int>(GetLastError()), what));
}

// The attributes an entry keeps on disk.
DWORD file_attributes_of(std::uint32_t attributes, bool is_directory) {
  constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  DWORD a = attributes & kKept;
  // On a folder read-only only marks it for the shell; we leave folders writable.
  if (is_directory) a &= ~FILE_ATTRIBUTE_READONLY;
  return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

class Win32OutputFile : public OutputFile {
 public:
  explicit Win32OutputFile(HANDLE h) : handle_(h) {}
  void write(const std::uint8_t* data, std::size_t size) override {
    while (size > 0) {
      const DWORD want = DWORD(size < kLargestWrite ? size : kLargestWrite);
      DWORD done = 0;
      if (!WriteFile(handle_.get(), data, want, &done, nullptr) || done == 0) throw_write_failure("cannot write the file");
      data += done;
      size -= done;
    }
  }
  // Through the handle the call finds no file by name, which costs more than setting.
  // Read-only waits for the name: on the open file it would stop its removal should
  // the commit fail.
  bool apply_attributes(std::uint32_t attributes) override {
    if (attributes & FILE_ATTRIBUTE_READONLY) return false;
    FILE_BASIC_INFO info{};  // times left zero stay as they are
    info.FileAttributes = file_attributes_of(attributes, false);
    return SetFileInformationByHandle(handle_.get(), FileBasicInfo, &info, sizeof info) != 0;
  }
  void set_mtime(std::uint64_t filetime) override {
    const FILETIME ft = to_filetime(filetime);
    SetFileTime(handle_.get(), nullptr, nullptr, &ft);
  }
  void close() override {
    if (!handle_.reset()) throw_write_failure("cannot write the file");
  }

 private:
  Handle handle_;
};

DWORD attributes_of(const std::u16string& path) { return GetFileAttributesW(native(path).c_str()); }

}  // namespace

const char* write_failure_reason(int system_error, const char* otherwise) {
  const auto error = static_cast<DWORD>(system_error);
  return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? kDiskFullText : otherwise;
}

bool is_directory(const std::u16string& path) {
  const DWORD a = attributes_of(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::u16string& path) { return attributes_of(path) != INVALID_FILE_ATTRIBUTES; }

bool create_directory_chain(const std::u16string& path) {
  if (path.empty()) return false;
  if (is_directory(path)) return true;
  // Skip the drive or share root, which cannot be created.
  std::size_t i = 1;
  if (path.size() >= 3 && path[1] == u':') i = 3;
  else if (path.rfind(u"\\\\", 0) == 0) {
    i = path.find(u'\\', 2);
    i = i == std::u16string::npos ? path.size() : path.find(u'\\', i + 1);
    if (i == std::u16string::npos) return false;
    ++i;
  }
  for (; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != kSeparator && path[i] != u'/') continue;
    const std::u16string level = path.substr(0, i);
    if (is_directory(level)) continue;
    if (!CreateDirectoryW(native(level).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return is_directory(path);
}

std::unique_ptr<OutputFile> create_new_file(const std::u16string& path) {
  const HANDLE h = CreateFileW(native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) return nullptr;
    SetLastError(e);
    throw_write_failure("cannot create the file");
  }
  return std::make_unique<Win32OutputFile>(h);
}

bool replace_file(const std::u16string& from, const std::u16string& to) {
  const std::wstring target = native(to);
  const DWORD a = GetFileAttributesW(target.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return MoveFileExW(native(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_file(const std::u16string& path) { DeleteFileW(native(path).c_str()); }

void apply_attributes(const std::u16string& path, std::uint32_t attributes, bool is_directory) {
  SetFileAttributesW(native(path).c_str(), file_attributes_of(attributes, is_directory));
}

void set_directory_mtime(const std::u16string& path, std::uint64_t filetime) {
  Handle h(CreateFileW(native(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return;
  const FILETIME ft = to_filetime(filetime);
  SetFileTime(h.get(), nullptr, nullptr, &ft);
}

}  // namespace archiver::fs
