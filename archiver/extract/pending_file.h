#pragma once
// A file written straight under its name when the name is free, or else under a
// temporary name beside it and renamed over the old file only once its data has been
// checked; removed if never committed. A folder, or a link to one, under the name is
// refused (io_error); a link to a file is replaced, never written through.
#include <cstdint>
#include <memory>
#include <string>

#include "extract/file_system.h"

namespace archiver {

class PendingFile {
 public:
  PendingFile(const std::u16string& dest, const std::u16string& directory);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  fs::OutputFile& file() { return *file_; }
  // Something already stands under the name: it is replaced on commit.
  bool replaces() const { return !temp_path_.empty(); }
  // Closes, renames over dest where needed and applies the attributes; throws io_error.
  void commit(std::uint32_t attributes);

 private:
  std::u16string dest_;
  std::u16string temp_path_;  // empty when written under dest itself
  std::unique_ptr<fs::OutputFile> file_;
  bool committed_ = false;
};

}  // namespace archiver
