#pragma once
// The end of an install whose extraction the user stopped.

// Stores the uninstall file list of what was written, removes the work directory and
// ends the program with exit_install_cancelled.
#include "engine/install_run.h"

[[noreturn]] void end_cancelled_install(const InstallRun& run);
