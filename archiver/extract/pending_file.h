#pragma once
// A file written under a temporary name beside its destination and renamed over the
// final name only once its data has been checked; removed if never committed.
#include <cstdint>
#include <memory>
#include <string>

#include "extract/file_system.h"

namespace archiver {

class PendingFile {
 public:
  explicit PendingFile(const std::u16string& directory);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  fs::OutputFile& file() { return *file_; }
  // Closes, renames over dest and applies the attributes; throws io_error.
  void commit(const std::u16string& dest, std::uint32_t attributes);

 private:
  std::u16string temp_path_;
  std::unique_ptr<fs::OutputFile> file_;
  bool committed_ = false;
};

}  // namespace archiver
