#pragma once
// Special folders and temporary names.
#include "platform/bytes.h"

constexpr int special_folder_temp = 11;

// The folder with the system's id, ending in "\"; id 11 is the temp folder. Empty when unknown.
Text special_folder_path(int folder_id);

// A fresh name in folder (hex digits followed by ".tmp"), as GetTempFileName makes it;
// the file it reserves is removed again so the name can become a directory. Full path,
// no trailing backslash; empty on failure.
Text temp_file_name(const Text& folder);

// Creates a new directory in folder under a fresh name (hex digits followed by ".tmp")
// and returns its full path without a trailing backslash. Never an existing directory:
// creation itself is the test, so no other process can share or pre-plant it. Empty
// when none could be made (folder missing, unwritable or not absolute).
Text make_fresh_directory(const Text& folder);
