#pragma once
// Listing a directory's entries by a pattern, as FindFirstFile yields them.
#include <memory>

#include "platform/bytes.h"

struct DirectoryEntry {
  Text name;  // GBK; empty when the name has no GBK spelling
  bool is_directory = false;
  bool is_link = false;  // a reparse point: a junction, mount point or symbolic link
};

// One search, ended when the record goes out of scope.
class DirectorySearch {
 public:
  // pattern: a folder followed by a file pattern such as "*.*". No entry when the folder
  // is missing or the pattern cannot be converted.
  explicit DirectorySearch(const Text& pattern);
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // The next entry, "." and ".." included; false when there is none left.
  bool next(DirectoryEntry& entry);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
