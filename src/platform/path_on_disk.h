#pragma once
// How a path lies on disk below a folder. The removal deletes only what it reaches
// through real directories, so that a symbolic link, junction or mount point planted in
// a tree never leads a deletion somewhere else.
#include "platform/bytes.h"

enum class PathOnDisk {
  missing,       // nothing of that name, or a component on the way that is no directory
  plain,         // reached through real directories only, and itself no link
  link,          // the last component is a link, or leads elsewhere as one does
  through_link,  // a component between the folder and the last one is a link
  unusable,      // not below the folder, or a path the system cannot be given
};

// Every component below the folder is looked at on disk, one by one (its attributes,
// and for the last one where the system says it leads). The folder itself and what lies
// above it are taken as they are: that is where the product was put.
PathOnDisk examine_path_below(const Text& folder, const Text& path);

// Deletes the link itself, never what it names: a directory link with RemoveDirectory,
// a file link with DeleteFile. False, and nothing deleted, when path is no link, and
// under Wine, whose file system follows a link on every deletion.
[[nodiscard]] bool delete_link(const Text& path);
