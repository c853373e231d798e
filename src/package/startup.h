#pragma once
// Start-up: from process start to the first time the user sees the window.

// Module initialiser: writes the embedded archiver library to the temp folder as
// 7-zip32.dll. Runs at every start, in every mode, before the window exists.
int install_archiver_dll();

// Handler of the main window's created event; the window exists and is hidden.
void handle_window_created();

// The exit routine: releases every process-wide record.
void release_process_state();
