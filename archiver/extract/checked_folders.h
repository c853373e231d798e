#pragma once
// The folders below the target directory, made or checked on disk level by level: a
// link (symbolic link, junction, mount point) standing where a folder goes is refused,
// never entered, so no entry is written outside the target through one.
#include <string>
#include <unordered_set>

namespace archiver {

class CheckedFolders {
 public:
  // target: without a trailing separator; itself and the folders above it are the
  // caller's choice and are not checked.
  explicit CheckedFolders(std::u16string target) : target_(std::move(target)) {}

  // Makes every missing level of folder, which is target or lies below it. Throws
  // io_error naming the level where a link or a file stands.
  void make(const std::u16string& folder);

 private:
  void make_level(const std::u16string& level);

  std::u16string target_;
  std::unordered_set<std::u16string> checked_;
};

// "a link stands where a folder goes: " and the path, in the caller's GBK.
std::string link_in_the_way_message(const std::u16string& path);

}  // namespace archiver
