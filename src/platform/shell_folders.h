#pragma once
// Special folders and temporary names.
#include "platform/bytes.h"

// The runtime's folder ids.
constexpr int special_folder_desktop = 3;   // the user's desktop directory
constexpr int special_folder_programs = 6;  // the user's start-menu programs folder
constexpr int special_folder_system = 10;   // the system directory (System32)
constexpr int special_folder_temp = 11;     // the temporary folder

// The folder with the runtime's id, ending in "\". Empty for other ids and when the
// system gives no path.
Text special_folder_path(int folder_id);

// The start-menu folder (the one that holds the programs folder) of the user, or of all
// users, ending in "\"; empty when the system gives none.
Text start_menu_folder(bool all_users);

// A fresh name in folder (hex digits followed by ".tmp"), as GetTempFileName makes it;
// the file it reserves is removed again so the name can become a directory. Full path,
// no trailing backslash; empty on failure.
[[nodiscard]] Text temp_file_name(const Text& folder);

// Creates a new directory in folder under a fresh name (hex digits followed by ".tmp")
// and returns its full path without a trailing backslash. Never an existing directory:
// creation itself is the test, so no other process can share or pre-plant it. Empty
// when none could be made (folder missing, unwritable or not absolute).
[[nodiscard]] Text make_fresh_directory(const Text& folder);
