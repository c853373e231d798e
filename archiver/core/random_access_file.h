#pragma once
// Read-only file with positional reads and 64-bit offsets; several packed streams of
// one folder read from the same file at their own positions.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/in_stream.h"

namespace archiver {

class RandomAccessFile {
 public:
  virtual ~RandomAccessFile() = default;
  virtual std::uint64_t size() const = 0;
  // Reads up to size bytes at offset; fewer only at the end of the file. Throws on I/O error.
  virtual std::size_t read_at(std::uint64_t offset, std::uint8_t* out, std::size_t size) = 0;
};

using RandomAccessFilePtr = std::shared_ptr<RandomAccessFile>;

// The path goes to the W API on Windows and as UTF-8 natively.
RandomAccessFilePtr open_random_access_file(const std::u16string& path);

// An in-memory archive (fuzzing, tests).
RandomAccessFilePtr make_memory_file(const std::uint8_t* data, std::size_t size);

// A byte range of a file as a sequential stream, read in fixed chunks.
InStreamPtr make_range_stream(RandomAccessFilePtr file, std::uint64_t offset, std::uint64_t size);

// Where a range stream's bytes lie in its file.
struct FileRange {
  RandomAccessFilePtr file;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// The range of a stream that make_range_stream made and that has handed out nothing
// yet, so that a reader may look ahead in it at positions of its own; nothing for any
// other stream.
std::optional<FileRange> unread_file_range(const InStream& stream);

// Reads exactly size bytes at offset or throws data_error (truncated archive).
void read_exact_at(RandomAccessFile& file, std::uint64_t offset, std::uint8_t* out, std::size_t size);

}  // namespace archiver
