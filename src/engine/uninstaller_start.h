#pragma once
// The uninstaller's start: uninst.exe cannot delete itself, so started without
// arguments it relaunches a copy of itself from the temporary folder and ends; the copy
// (started with arguments) shows the uninstall page.
#include "engine/install_view.h"
#include "platform/bytes.h"

// Both steps; reads the command line itself. Without arguments it ends the program.
void start_uninstall_mode(InstallView& view);

// Step 1 without the end: writes the bytes of program_file as a new file named by the
// copy's name (relaunch_copy_name of the product in directory\uninst.ini) in temp_folder
// (write_file_in_own_place: into a fresh directory there when the name stays taken);
// starts the copy only while it is held unchangeable and holds exactly those bytes. The
// copy's path, or empty when nothing was started.
Text relaunch_from_temp_folder(const Text& program_file, const Text& directory, const Text& temp_folder);

// Step 2: caption, label, background and skin for the uninst.ini in install_directory,
// then the window shown.
void show_uninstall_page(InstallView& view, const Text& install_directory);
