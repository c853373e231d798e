#pragma once
// Whole-file and directory operations. Paths are GBK texts; the Win32 layer converts
// them with code page 936 and calls the W functions.
#include "platform/bytes.h"

// The whole file, or empty when it cannot be read.
Bytes read_whole_file(const Text& path);

// Creates or replaces the file with exactly these bytes; false on failure.
bool write_whole_file(const Text& path, const Bytes& data);

// Creates the file with exactly these bytes only when no file, directory or link of that
// name exists: nothing planted under the name is ever written through. False otherwise.
bool write_new_file(const Text& path, const Bytes& data);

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
