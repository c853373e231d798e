// resource_writer EXE TYPE ID DATA: stores the bytes of DATA in EXE as the resource
// of the text type TYPE and numeric id ID (language neutral), replacing one that is there.
// Run under Wine by the package maker; works on 32- and 64-bit images alike.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Each failing stage has its own code, so a caller can tell where the run stopped.
enum ExitCode { ok = 0, usage_error = 1, read_error = 2, update_error = 3 };

// Owns one handle and closes it once; copies are deleted so two owners can never close the same
// handle.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (is_valid()) CloseHandle(handle_);
  }
  bool is_valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// An open resource update; discarded unless commit succeeds.
class ResourceUpdate {
 public:
  // FALSE keeps the executable's existing resources. A null handle means the update could not be
  // opened.
  explicit ResourceUpdate(const wchar_t* exe) : handle_(BeginUpdateResourceW(exe, FALSE)) {}
  ResourceUpdate(const ResourceUpdate&) = delete;
  ResourceUpdate& operator=(const ResourceUpdate&) = delete;
  // Discards (TRUE) the pending changes when commit was never called, for example on an early
  // return from wmain.
  ~ResourceUpdate() {
    if (handle_) EndUpdateResourceW(handle_, TRUE);
  }
  bool is_open() const { return handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // handle_ is cleared first, so the destructor never ends the update a second time, whether or
  // not the write succeeds.
  bool commit() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return EndUpdateResourceW(handle, FALSE) != 0;
  }

 private:
  HANDLE handle_;
};

bool read_file(const wchar_t* path, std::vector<char>& out) {
  FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.is_valid()) return false;
  LARGE_INTEGER size;
  // Empty files are refused, and so are files over MAXDWORD bytes, because ReadFile and
  // UpdateResourceW take a DWORD size.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > MAXDWORD) return false;
  out.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  // A single read: a short read counts as a failure.
  return ReadFile(file.get(), out.data(), static_cast<DWORD>(out.size()), &read, nullptr) &&
         read == out.size();
}

bool parse_id(const wchar_t* text, WORD& id) {
  wchar_t* end = nullptr;
  const unsigned long value = std::wcstoul(text, &end, 10);
  // Rejects empty text, trailing characters, zero and anything above 65535. For example, "12a"
  // stops with end at 'a', and "70000" is out of range; the id must fit the 16 bits that
  // MAKEINTRESOURCEW takes.
  if (end == text || *end != L'\0' || value == 0 || value > 0xFFFF) return false;
  id = static_cast<WORD>(value);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  WORD id = 0;
  // An empty TYPE is refused; TYPE is passed on as a type name string.
  if (argc != 5 || argv[2][0] == L'\0' || !parse_id(argv[3], id)) {
    std::fputs("usage: resource_writer EXE TYPE ID DATA\n", stderr);
    return usage_error;
  }
  std::vector<char> data;
  if (!read_file(argv[4], data)) {
    std::fputs("resource_writer: cannot read the data file (missing or empty)\n", stderr);
    return read_error;
  }
  ResourceUpdate update(argv[1]);
  if (!update.is_open()) {
    std::fprintf(stderr, "resource_writer: cannot open the executable (error %lu)\n", GetLastError());
    return update_error;
  }
  // Adding a resource with the same type, id and language replaces the one already there.
  if (!UpdateResourceW(update.get(), argv[2], MAKEINTRESOURCEW(id), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                       data.data(), static_cast<DWORD>(data.size()))) {
    std::fprintf(stderr, "resource_writer: cannot add the resource (error %lu)\n", GetLastError());
    return update_error;
  }
  if (!update.commit()) {
    std::fprintf(stderr, "resource_writer: cannot write the executable (error %lu)\n", GetLastError());
    return update_error;
  }
  return ok;
}
