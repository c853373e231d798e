/*
 * Implements RandomAccessFile over a Windows handle. Each read carries its own OVERLAPPED offset,
 * so reads are positional and independent of the handle's file pointer. The size is taken once at
 * open. The file is opened with write sharing and a sequential-scan hint.
 */
#include <windows.h>

#include "core/archive_error.h"
#include "core/random_access_file.h"

namespace archiver {
namespace {

// Each ReadFile call asks for at most 1 GiB, so the length always fits in a DWORD.
constexpr DWORD largest_read = 1u << 30;

class Win32File : public RandomAccessFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_, &size)) {
      // The constructor throws, so the destructor will not close the handle; it is closed here
      // instead.
      CloseHandle(handle_);
      throw ArchiveError(ErrorKind::io_error, "cannot read the archive's size");
    }
    size_ = std::uint64_t(size.QuadPart);
  }
  ~Win32File() override { CloseHandle(handle_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  std::uint64_t size() const override { return size_; }
  std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      OVERLAPPED at{};
      const std::uint64_t position = offset + done;
      // The 64-bit position is split into the low and high DWORDs of the OVERLAPPED structure.
      at.Offset = DWORD(position);
      at.OffsetHigh = DWORD(position >> 32);
      const DWORD want = DWORD(size - done < largest_read ? size - done : largest_read);
      DWORD got = 0;
      if (!ReadFile(handle_, out + done, want, &got, &at)) {
        // Reading at or past the end of the file is reported as ERROR_HANDLE_EOF, which ends the
        // loop with a short count.
        if (GetLastError() == ERROR_HANDLE_EOF) break;
        throw ArchiveError(ErrorKind::io_error, "cannot read the archive");
      }
      if (got == 0) break;
      done += got;
    }
    return done;
  }

 private:
  HANDLE handle_;
  std::uint64_t size_ = 0;
};

}  // namespace

RandomAccessFilePtr open_random_access_file(const std::u16string& path) {
  const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw ArchiveError(ErrorKind::io_error, "cannot open the archive");
  return std::make_shared<Win32File>(h);
}

}  // namespace archiver
