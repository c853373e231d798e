/*
 * Runs the after-extraction command list against the install path, then writes the uninstall-time
 * list into the install directory's uninstall record, one key at a time.
 */
#include "engine/command_lists.h"

#include "engine/command_list_entries.h"
#include "engine/command_runner.h"
#include "engine/uninstall_record_file.h"
#include "package/install_settings.h"
#include "platform/ini_file.h"

void run_after_extract_commands(const InstallRun& run) {
  const Text& install_path = run.settings.install_path;
  const RunCommandList& commands = after_extract_commands();
  // An entry runs only where both external and commands have it. A missing wait or hide flag reads
  // as false, so the flag arrays may be shorter.
  for (std::size_t i = 0; i < commands.external.size(); ++i) {
    if (i >= commands.commands.size()) break;
    const bool wait = i < commands.wait_for_exit.size() && commands.wait_for_exit[i];
    const bool hide = i < commands.hide_window.size() && commands.hide_window[i];
    run_command_line(after_extract_command_text(commands.external[i], commands.commands[i], install_path), wait,
                     hide);
  }
  const UninstallRecord record(install_path);
  for (const SettingPair& setting : uninstall_command_settings(uninstall_commands()))
    record.write_command_setting(setting.key, setting.value);
}
