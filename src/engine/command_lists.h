#pragma once
#include "engine/install_run.h"

// Runs the after-extraction list in order (an entry that waits has ended before the next
// starts), then records the uninstall-time list in [卸载时运行命令] of uninst.ini.
void run_after_extract_commands(const InstallRun& run);
