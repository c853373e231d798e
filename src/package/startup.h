#pragma once
// Start-up: from process start to the first time the user sees the window.

// True when the program's own directory and file name and the temp folder can all be
// spelt in GBK (in their short forms where needed). Otherwise the program would work
// on paths that name other files: tells the user so (a background install "-hp" only
// ends, as nobody is there to read it) and returns false; the caller then ends before
// anything is written.
bool check_startup_paths();

// Module initialiser: writes the embedded archiver library to the temp folder as
// 7-zip32.dll. Runs at every start, in every mode, before the window exists.
int install_archiver_dll();

// Handler of the main window's created event; the window exists and is hidden.
void handle_window_created();

// The exit routine: releases every process-wide record.
void release_process_state();
