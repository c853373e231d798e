#pragma once
// What start-up settles before the window exists: the paths it can work with, the
// archiver library in the temp folder, and which road the program takes.

// True when the program's own directory and file name and the temp folder can all be
// spelt in GBK (in their short forms where needed). Otherwise the program would work
// on paths that name other files: tells the user so (a background install "-hp" only
// ends, as nobody is there to read it) and returns false; the caller then ends before
// anything is written.
bool check_startup_paths();

// Module initialiser: writes the embedded archiver library to the temp folder as
// 7-zip32.dll. Runs at every start, in every mode, before the window exists.
int install_archiver_dll();

enum class SetupMode { neither, install, uninstall };

// The mode field of the program's own file (a preview run installs), with the
// arguments kept in setup_state(); in install mode the configuration unpacked into the
// work directory, the command-line options applied and the package variables filled.
SetupMode decide_setup_mode();
