#pragma once
// The shortcut files and the taskbar pin of one install, made after the extraction and
// before the uninstaller is written.
#include "engine/install_run.h"

// Reads the three shortcut choices of page 2, then makes the uninstaller's start-menu
// shortcut, the pin of main_program and the package's record shortcuts. Nothing is
// reported: a shortcut that cannot be made is passed over.
void create_shortcuts(const InstallRun& run);
