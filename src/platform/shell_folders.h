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
