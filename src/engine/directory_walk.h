#pragma once
// The directories of an install tree, every one after all of its own sub-directories,
// so that removing the empty ones in list order clears a tree from the leaves up.
#include <cstdint>

#include "platform/text.h"

struct DirectoryWalk {
  Text root_path;
  TextArray result_list;  // full paths without a trailing backslash, post-order
};

// Every directory below root (root itself not listed); 0 and nothing when root holds no
// ":" (relative, empty or network paths are never searched). The listing owns its walk
// for its duration.
std::int32_t list_subdirectories(const Text& root, TextArray& list);

// The recursive step: appends the directories below directory to the walk's list,
// post-order. A junction or directory link is neither entered nor listed, so the walk
// stays inside the tree and the directory that holds the link stays with it.
void walk_subdirectories(const Text& directory, DirectoryWalk& walk);

// True when the directory holds at least one entry that is not a directory.
bool directory_has_files(const Text& directory);
