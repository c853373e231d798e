/*
 * Implements RandomAccessFile over a POSIX descriptor with positional pread calls. No shared file
 * offset is used, so several range streams can read the same file independently. Only regular
 * files are accepted. A path arrives as UTF-16 and is opened as UTF-8.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/archive_error.h"
#include "core/random_access_file.h"
#include "core/text_codec.h"

namespace archiver {
namespace {

class PosixFile : public RandomAccessFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      throw ArchiveError(ErrorKind::io_error, "archive is not a readable file");
    }
    size_ = std::uint64_t(st.st_size);
  }
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::uint64_t size() const override { return size_; }
  std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pread(fd_, out + done, size - done, off_t(offset + done));
      // A read interrupted by a signal is retried at the same position.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw ArchiveError(ErrorKind::io_error, "cannot read the archive");
      // pread returns 0 only at end of file, so the loop stops with a short count.
      if (n == 0) break;
      done += std::size_t(n);
    }
    return done;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

}  // namespace

RandomAccessFilePtr open_random_access_file(const std::u16string& path) {
  const int fd = ::open(utf16_to_utf8(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ArchiveError(ErrorKind::io_error, "cannot open the archive");
  return std::make_shared<PosixFile>(fd);
}

}  // namespace archiver
