#pragma once
// A file on disk as a source of chunks for the marker searches.
#include <cstdint>

#include "package/marker_search.h"
#include "platform/own_file.h"

// How long to wait for a file that still reads as empty before giving up.
constexpr int empty_file_attempts = 50;
constexpr int empty_file_wait_ms = 100;

// Opened for reading, shared for reading and writing. A file still being written may
// read as empty for a moment, so an empty file is opened again for a bounded time; one
// that stays empty counts as not open.
class FileChunks : public ChunkSource {
 public:
  explicit FileChunks(const Text& path);
  bool is_open() const { return file_.is_valid() && size_ > 0; }
  std::int64_t size() override { return size_; }
  Bytes read_at(std::int64_t offset, std::int64_t count) override;

 private:
  FileHandle file_;
  std::int64_t size_ = 0;
};
