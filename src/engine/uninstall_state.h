#pragma once
// The process-wide state of an uninstall run, from the uninstaller's start to its end.
#include <vector>

#include "engine/record_trust.h"
#include "engine/removal_lists.h"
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
  std::vector<UninstallCommand> commands;  // section 卸载时运行命令
  // What the uninstall key says of these lists; the removal acts on them only as far
  // as it allows.
  RecordStanding standing;
};

// The process-wide instance: a view into the bound EngineState (engine_state.h).
UninstallState& uninstall_state();

// Argument 2, or empty when the run has fewer arguments.
Text uninstall_directory(const UninstallState& state);
