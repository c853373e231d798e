#pragma once
// Start-up once the window exists, and the release of the process-wide state at exit.
#include "engine/install_view.h"

// Handler of the main window's created event; the window exists and is hidden. The
// engine's runs report to view.
void handle_window_created(InstallView& view);

// The exit routine: releases every process-wide record.
void release_process_state();
