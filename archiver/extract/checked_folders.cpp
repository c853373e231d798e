/*
 * Creates the folders under the extraction target one level at a time and checks what stands at
 * each level without following links. Every level that passes is remembered, so later calls for
 * the same chain cost only lookups. make cuts the path at each separator past the target, and
 * make_level accepts a real folder, creates a missing one, and refuses a file or a link.
 */
#include "extract/checked_folders.h"

#include "core/archive_error.h"
#include "core/text_codec.h"
#include "extract/file_system.h"
#include "extract/named_failure.h"

namespace archiver {

std::string link_in_the_way_message(const std::u16string& path) {
  return "a link stands where a folder or file goes: " + utf16_to_gbk(path);
}

void CheckedFolders::make(const std::u16string& folder) {
  // The target itself, or a folder already checked, needs nothing.
  if (folder.size() <= target_.size() || checked_.count(folder)) return;
  // The walk starts one past the target's separator. With target "/t" and folder "/t/a/b", the
  // levels are "/t/a" and then "/t/a/b".
  for (std::size_t end = target_.size() + 1; end <= folder.size(); ++end) {
    if (end < folder.size() && folder[end] != fs::path_separator) continue;
    std::u16string level = folder.substr(0, end);
    if (checked_.count(level)) continue;
    make_level(level);
    checked_.insert(std::move(level));
  }
}

void CheckedFolders::make_level(const std::u16string& level) {
  switch (fs::node_kind(level)) {
    case fs::NodeKind::directory:
      return;
    case fs::NodeKind::missing:
      // Made by this run, or found as a plain folder should another process be quicker.
      if (fs::make_directory_level(level)) return;
      // Creation failed, so the level is looked at again. A link that appeared in the meantime is
      // reported as a link; anything else is a plain failure.
      if (const fs::NodeKind found = fs::node_kind(level);
          found != fs::NodeKind::directory_link && found != fs::NodeKind::file_link)
        throw ArchiveError(ErrorKind::io_error, naming_path("cannot create a folder", level));
      break;
    case fs::NodeKind::file:
      throw ArchiveError(ErrorKind::io_error, naming_path("a file stands where a folder goes", level));
    case fs::NodeKind::file_link:
    case fs::NodeKind::directory_link:
      break;
  }
  // Reached for both link kinds, and for a missing level that turned into a link.
  throw ArchiveError(ErrorKind::io_error, link_in_the_way_message(level));
}

}  // namespace archiver
