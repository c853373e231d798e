#include "extract/pending_file.h"

#include <atomic>

#include "core/archive_error.h"
#include "extract/checked_folders.h"

namespace archiver {
namespace {

constexpr int max_name_attempts = 10000;

std::u16string decimal(unsigned value) {
  std::u16string s;
  do {
    s.insert(s.begin(), char16_t(u'0' + value % 10));
    value /= 10;
  } while (value);
  return s;
}

}  // namespace

PendingFile::PendingFile(const std::u16string& dest, const std::u16string& directory) : dest_(dest) {
  // A free name needs no rename: one file operation less per file, which counts with
  // many small ones.
  file_ = fs::create_new_file(dest_);
  if (file_) return;
  // The name is taken. A link there is never written through: one that leads to a
  // folder is refused, one that leads to a file is replaced by the file itself.
  switch (fs::node_kind(dest_)) {
    case fs::NodeKind::directory_link:
      throw ArchiveError(ErrorKind::io_error, link_in_the_way_message(dest_));
    case fs::NodeKind::directory:
      throw ArchiveError(ErrorKind::io_error, "a folder stands where a file goes");
    case fs::NodeKind::file_link:
      fs::remove_link(dest_);
      file_ = fs::create_new_file(dest_);
      if (file_) return;
      break;
    case fs::NodeKind::file:
    case fs::NodeKind::missing:
      break;
  }
  // Shared with the small-file writer's thread.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < max_name_attempts && !file_; ++attempt) {
    temp_path_ = directory + fs::path_separator + u".~7z" + decimal(counter++) + u".tmp";
    file_ = fs::create_new_file(temp_path_);
  }
  if (!file_) throw ArchiveError(ErrorKind::io_error, "cannot create a temporary file");
}

PendingFile::~PendingFile() {
  if (committed_) return;
  file_.reset();
  fs::remove_file(replaces() ? temp_path_ : dest_);
}

void PendingFile::commit(std::uint32_t attributes) {
  const bool applied = file_->apply_attributes(attributes);
  file_->close();
  if (replaces() && !fs::replace_file(temp_path_, dest_))
    throw ArchiveError(ErrorKind::io_error, "cannot replace the file");
  committed_ = true;
  if (!applied) fs::apply_attributes(dest_, attributes, false);
}

}  // namespace archiver
