#pragma once
// Start-up once the window exists, and the release of the process-wide state at exit.
#include "app/setup_process.h"

// Handler of the main window's created event; the window exists and is hidden. The
// engine's runs work on the process's state and report to its view.
void handle_window_created(SetupProcess& process);

// The exit routine: releases every process-wide record.
void release_process_state(SetupProcess& process);
