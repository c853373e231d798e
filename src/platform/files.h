#pragma once
// Whole-file and directory operations. Paths are GBK texts; the Win32 layer converts
// them with code page 936 and calls the W functions.
#include <functional>

#include "platform/bytes.h"

// The whole file, or empty when it cannot be read.
Bytes read_whole_file(const Text& path);

// Creates or replaces the file with exactly these bytes; false on failure.
bool write_whole_file(const Text& path, const Bytes& data);

// Creates the file with exactly these bytes only when no file, directory or link of that
// name exists: nothing planted under the name is ever written through. False otherwise.
bool write_new_file(const Text& path, const Bytes& data);

// Deletes the file under path only when the name is that file itself; a link of any
// kind (also one the system does not mark as a link) or a folder there is left alone,
// neither opened through nor removed. True when nothing stands under the name
// afterwards.
bool remove_plain_file(const Text& path);

// Places the bytes as a new file named name in folder (which ends in "\" or not), in a
// place this run made or checked: first under folder + name, where an old plain file is
// removed first (remove_plain_file) and the file is created only as new; when that name
// stays taken (a link, a folder, a file in use), under name in a directory made fresh
// in folder. accept, when given, is asked about each written file (it may hold, check or
// start it); a refusal moves on to the next place. The path that was written and
// accepted, or empty.
Text write_file_in_own_place(const Text& folder, const Text& name, const Bytes& data,
                             const std::function<bool(const Text& path)>& accept = {});

// The directory folder + name when a directory that is no link stands there (made now
// or found; with emptied, what it held is removed first as delete_directory removes
// it, files still in use staying), else a directory made fresh in folder; never one
// reached through a link. Without a trailing "\"; empty when neither can be had.
Text own_directory_in(const Text& folder, const Text& name, bool emptied);

// One directory level; false when it cannot be created (also when it exists).
bool create_directory(const Text& path);

// Removes the directory with everything in it. Refuses (false, nothing deleted) an
// empty path and a drive root such as "C:" or "C:\".
bool delete_directory(const Text& path);

// True when path names an existing directory (a file of that name does not count).
bool directory_exists(const Text& path);

// True when path names an existing file or directory.
bool path_exists(const Text& path);

// Removes the directory only when it is empty (nothing inside is ever deleted); false
// when it is not empty, missing or cannot be removed.
bool remove_empty_directory(const Text& path);
