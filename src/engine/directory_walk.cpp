#include "engine/directory_walk.h"

#include <utility>

#include "platform/directory_search.h"

namespace {

const Text all_entries = "*.*";

Text with_backslash(const Text& directory) {
  return !directory.empty() && directory.back() == '\\' ? directory : directory + "\\";
}

bool is_dot_entry(const Text& name) { return name == "." || name == ".."; }

}  // namespace

std::int32_t list_subdirectories(const Text& root, TextArray& list) {
  DirectoryWalk walk;
  walk.root_path = root;
  if (root.find(':') != Text::npos) walk_subdirectories(root, walk);
  list = std::move(walk.result_list);
  return static_cast<std::int32_t>(list.size());
}

void walk_subdirectories(const Text& directory, DirectoryWalk& walk) {
  const Text base = with_backslash(directory);
  DirectorySearch search(base + all_entries);
  DirectoryEntry entry;
  while (search.next(entry)) {
    // A name without GBK spelling cannot be named again; its directory stays. A link is
    // neither entered nor listed: what it leads to is not the tree's, and removing it
    // would follow it on a system that deletes through links (Wine).
    if (!entry.is_directory || entry.is_link || entry.name.empty() || is_dot_entry(entry.name)) continue;
    const Text path = base + entry.name;
    walk_subdirectories(path, walk);
    walk.result_list.push_back(path);
  }
}

bool directory_has_files(const Text& directory) {
  DirectorySearch search(with_backslash(directory) + all_entries);
  DirectoryEntry entry;
  while (search.next(entry))
    if (!entry.is_directory) return true;
  return false;
}
