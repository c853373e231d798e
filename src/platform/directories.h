#pragma once
// Directory operations. Paths are GBK texts; the Win32 layer converts them with code
// page 936 and calls the W functions.
#include "platform/bytes.h"

// One directory level; false when it cannot be created (also when it exists).
[[nodiscard]] bool create_directory(const Text& path);

// Removes the directory with everything in it. Refuses (false, nothing deleted) an
// empty path and a drive root such as "C:" or "C:\".
[[nodiscard]] bool delete_directory(const Text& path);

// True when path names an existing directory (a file of that name does not count).
bool directory_exists(const Text& path);

// Removes the directory only when it is empty (nothing inside is ever deleted); false
// when it is not empty, missing or cannot be removed.
[[nodiscard]] bool remove_empty_directory(const Text& path);

// The directory folder + name when a directory that is no link stands there (made now
// or found; with emptied, what it held is removed first as delete_directory removes
// it, files still in use staying), else a directory made fresh in folder; never one
// reached through a link. Without a trailing "\"; empty when neither can be had.
[[nodiscard]] Text own_directory_in(const Text& folder, const Text& name, bool emptied);
