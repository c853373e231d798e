#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

#include "core/archive_error.h"
#include "extract/file_system.h"
#include "extract/named_failure.h"
#include "sevenzip/archive_database.h"

namespace archiver::fs {
namespace {

// Paths this long need the extended prefix to pass MAX_PATH.
constexpr std::size_t long_path_threshold = 240;

std::wstring native(const std::u16string& path) {
  std::wstring w(path.begin(), path.end());
  if (w.size() >= long_path_threshold && w.size() > 2 && w[1] == L':' && w[2] == L'\\')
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

constexpr DWORD largest_write = 1u << 30;

// The caller tells a full disk apart from other write failures: its user can free room.
[[noreturn]] void throw_write_failure(const char* what) {
  throw ArchiveError(ErrorKind::io_error, write_failure_reason(static_cast<int>(GetLastError()), what));
}

// The attributes an entry keeps on disk.
DWORD file_attributes_of(std::uint32_t attributes, bool is_directory) {
  constexpr DWORD kept_attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  DWORD a = attributes & kept_attributes;
  // On a folder read-only only marks it for the shell; we leave folders writable.
  if (is_directory) a &= ~FILE_ATTRIBUTE_READONLY;
  return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

class Win32OutputFile : public OutputFile {
 public:
  explicit Win32OutputFile(HANDLE h) : handle_(h) {}
  void write(const std::uint8_t* data, std::size_t size) override {
    while (size > 0) {
      const DWORD want = DWORD(size < largest_write ? size : largest_write);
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

// A reparse point that names another place (symbolic link, junction, mount point), as
// opposed to one that only marks how the system stores the file (cloud placeholder,
// deduplicated file). A tag of 0 is what Wine reports for a Unix symbolic link.
bool is_name_surrogate(const std::u16string& path) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(native(path).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  return entry.dwReserved0 == 0 || IsReparseTagNameSurrogate(entry.dwReserved0);
}

// The system's own name of what the path opens, links followed; empty when it cannot
// be had. Asked of ntdll: GetFinalPathNameByHandleW gives up beyond MAX_PATH under Wine.
std::wstring final_path(const std::wstring& path) {
  using QueryObject = LONG(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
  static const auto query_object = reinterpret_cast<QueryObject>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  if (query_object == nullptr) return {};
  Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return {};
  std::vector<unsigned char> buffer(sizeof(OBJECT_NAME_INFORMATION) + 2 * MAX_PATH * sizeof(wchar_t));
  for (int attempt = 0; attempt < 4; ++attempt) {
    ULONG needed = 0;
    if (query_object(h.get(), ObjectNameInformation, buffer.data(), ULONG(buffer.size()), &needed) >= 0) {
      const auto* name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data());
      return std::wstring(name->Name.Buffer, name->Name.Length / sizeof(wchar_t));
    }
    buffer.resize(std::max<std::size_t>(needed, buffer.size() * 2));
  }
  return {};
}

std::wstring folder_of(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

// Whether the name is the entry itself in the folder that holds the sibling, a file
// this run made, rather than a link the system does not show as one.
bool stands_beside(const std::wstring& name, const std::wstring& sibling) {
  const std::wstring resolved = final_path(name);
  const std::wstring folder = folder_of(final_path(sibling));
  if (resolved.empty() || folder.empty()) return false;
  const std::wstring expected = folder + name.substr(name.find_last_of(L'\\') + 1);
  return CompareStringOrdinal(resolved.c_str(), int(resolved.size()), expected.c_str(), int(expected.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace

const char* write_failure_reason(int system_error, const char* otherwise) {
  const auto error = static_cast<DWORD>(system_error);
  return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? disk_full_text : otherwise;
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
    if (i < path.size() && path[i] != path_separator && path[i] != u'/') continue;
    const std::u16string level = path.substr(0, i);
    if (is_directory(level)) continue;
    if (!CreateDirectoryW(native(level).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return is_directory(path);
}

NodeKind node_kind(const std::u16string& path) {
  const DWORD a = attributes_of(path);
  if (a == INVALID_FILE_ATTRIBUTES) return NodeKind::missing;
  const bool directory = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if ((a & FILE_ATTRIBUTE_REPARSE_POINT) && is_name_surrogate(path))
    return directory ? NodeKind::directory_link : NodeKind::file_link;
  return directory ? NodeKind::directory : NodeKind::file;
}

bool make_directory_level(const std::u16string& path) {
  if (CreateDirectoryW(native(path).c_str(), nullptr)) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS && node_kind(path) == NodeKind::directory;
}

// Windows deletes a file link itself, not its target.
void remove_link(const std::u16string& path) { DeleteFileW(native(path).c_str()); }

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
  const std::wstring source = native(from);
  const std::wstring target = native(to);
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  // Only a refused rename clears the old file's attributes: changing them by name
  // first would change those of whatever a link there leads to (Wine shows no file
  // links), while the rename replaces the link itself.
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  const DWORD a = GetFileAttributesW(target.c_str());
  constexpr DWORD blocking_attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_REPARSE_POINT) || !(a & blocking_attributes)) return false;
  if (!stands_beside(target, source)) return false;
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_file(const std::u16string& path) { DeleteFileW(native(path).c_str()); }

void apply_attributes(const std::u16string& path, std::uint32_t attributes, bool is_directory) {
  SetFileAttributesW(native(path).c_str(), file_attributes_of(attributes, is_directory));
}

void set_directory_mtime(const std::u16string& path, std::uint64_t filetime) {
  Handle h(CreateFileW(native(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h.valid()) return;
  const FILETIME ft = to_filetime(filetime);
  SetFileTime(h.get(), nullptr, nullptr, &ft);
}

}  // namespace archiver::fs
