#pragma once
// Commands of data.ini: four parallel arrays, entry n of each describing command n.
#include <vector>

#include "package/setting_reader.h"

struct RunCommandList {
  std::vector<Text> external;  // the text as read: "真" marks a complete command line
  std::vector<Text> commands;
  std::vector<bool> hide_window;
  std::vector<bool> wait_for_exit;

  std::size_t size() const { return commands.size(); }
};

// Appends the section's counted entries; entries without keys are empty and false.
void read_run_command_list(const SettingReader& read_setting, const Text& section, RunCommandList& list);

// The process-wide instances: run after extraction, and run at uninstall. Views into the
// bound PackageState.
RunCommandList& after_extract_commands();
RunCommandList& uninstall_commands();
