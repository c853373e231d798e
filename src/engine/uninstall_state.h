#pragma once
// The process-wide state of an uninstall run, from the uninstaller's start to its end.
#include "platform/text.h"

struct UninstallState {
  // This run's arguments; in the relaunched copy 1 is the recorded install path, 2 the
  // directory that held uninst.exe (the only one used, as the install directory), 3 卸载.
  TextArray arguments;
  Text product_name;
  Text version;
  TextArray file_lines;      // section 卸载路径 of uninst.ini
  TextArray registry_lines;  // section 卸载注册表
  TextArray shortcut_paths;  // from the 快捷方式n keys
};

UninstallState& uninstall_state();

// Argument 2, or empty when the run has fewer arguments.
Text uninstall_directory();
