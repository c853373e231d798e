/*
 * Implements an in-memory RandomAccessFile and a sequential stream over a byte range of any
 * RandomAccessFile. A range stream can report its untouched range so a reader can look ahead
 * itself. read_exact_at turns short reads into a truncation error.
 */
#include "core/random_access_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/archive_error.h"

namespace archiver {
namespace {

constexpr std::size_t range_chunk = 256 * 1024;

class MemoryFile : public RandomAccessFile {
 public:
  // The bytes are copied into the object, so the caller's buffer may go away after this returns.
  MemoryFile(const std::uint8_t* data, std::size_t size) : data_(data, data + size) {}
  std::uint64_t size() const override { return data_.size(); }
  std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
    // Offsets at or past the end read nothing.
    if (offset >= data_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(size, data_.size() - offset);
    std::memcpy(out, data_.data() + offset, n);
    return n;
  }

 private:
  std::vector<std::uint8_t> data_;
};

// Large reads go straight to the caller's buffer; small ones through a chunk buffer.
class RangeStream : public InStream {
 public:
  RangeStream(RandomAccessFilePtr file, std::uint64_t offset, std::uint64_t size)
      : file_(std::move(file)), start_(offset), position_(offset), left_(size) {}

  std::optional<FileRange> unread() const {
    // Once any byte has been fetched, either into the buffer or straight to a caller, the range is
    // no longer untouched.
    if (buffer_end_ != 0 || position_ != start_) return std::nullopt;
    return FileRange{file_, position_, left_};
  }

  std::size_t read(std::uint8_t* out, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      if (buffer_pos_ < buffer_end_) {
        const std::size_t n = std::min(size - done, buffer_end_ - buffer_pos_);
        std::memcpy(out + done, buffer_.data() + buffer_pos_, n);
        buffer_pos_ += n;
        done += n;
        continue;
      }
      // left_ counts bytes still in the file range; the buffered bytes were already taken off it.
      if (left_ == 0) break;
      const std::size_t want = size - done;
      // A request of 256 KiB or more that finds the buffer empty is fetched straight into the
      // caller's memory, skipping the copy.
      if (want >= range_chunk) {
        const std::size_t n = fetch(out + done, std::min<std::uint64_t>(want, left_));
        done += n;
      } else {
        // Sized by what is left, so small streams cost small buffers.
        if (buffer_.empty()) buffer_.resize(std::size_t(std::min<std::uint64_t>(range_chunk, left_)));
        buffer_end_ = fetch(buffer_.data(), std::min<std::uint64_t>(buffer_.size(), left_));
        buffer_pos_ = 0;
      }
    }
    return done;
  }

 private:
  std::size_t fetch(std::uint8_t* out, std::size_t size) {
    const std::size_t n = file_->read_at(position_, out, size);
    // A range that claims more bytes than the file holds is damaged data, not an early end of
    // stream.
    if (n != size) throw ArchiveError(ErrorKind::data_error, "packed stream runs past the end of the file");
    position_ += n;
    left_ -= n;
    return n;
  }

  RandomAccessFilePtr file_;
  std::uint64_t start_;
  std::uint64_t position_;
  std::uint64_t left_;
  std::vector<std::uint8_t> buffer_;
  std::size_t buffer_pos_ = 0;
  std::size_t buffer_end_ = 0;
};

}  // namespace

RandomAccessFilePtr make_memory_file(const std::uint8_t* data, std::size_t size) {
  return std::make_shared<MemoryFile>(data, size);
}

InStreamPtr make_range_stream(RandomAccessFilePtr file, std::uint64_t offset, std::uint64_t size) {
  return std::make_unique<RangeStream>(std::move(file), offset, size);
}

std::optional<FileRange> unread_file_range(const InStream& stream) {
  const auto* range = dynamic_cast<const RangeStream*>(&stream);
  return range ? range->unread() : std::nullopt;
}

void read_exact_at(RandomAccessFile& file, std::uint64_t offset, std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = file.read_at(offset + done, out + done, size - done);
    // A zero-byte read before size bytes are done means the file ends early.
    if (n == 0) throw ArchiveError(ErrorKind::data_error, "archive is truncated");
    done += n;
  }
}

}  // namespace archiver
