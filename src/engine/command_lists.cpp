#include "engine/command_lists.h"

#include "engine/command_list_entries.h"
#include "engine/command_runner.h"
#include "engine/engine_texts.h"
#include "package/install_settings.h"
#include "package/package_texts.h"
#include "platform/ignore_failure.h"
#include "platform/ini_file.h"

void run_after_extract_commands() {
  const Text& install_path = install_settings().install_path;
  const RunCommandList& commands = after_extract_commands();
  for (std::size_t i = 0; i < commands.external.size(); ++i) {
    if (i >= commands.commands.size()) break;
    const bool wait = i < commands.wait_for_exit.size() && commands.wait_for_exit[i];
    const bool hide = i < commands.hide_window.size() && commands.hide_window[i];
    run_command_line(after_extract_command_text(commands.external[i], commands.commands[i], install_path), wait,
                     hide);
  }
  for (const SettingPair& setting : uninstall_command_settings(uninstall_commands()))
    write_uninst_ini_run_setting(setting.key, setting.value);
}

void write_uninst_ini_run_setting(const Text& key, const Text& value) {
  // A record that cannot be written leaves the uninstaller without these commands; the
  // install itself is done and has nobody to tell.
  ignore_failure(write_ini_value(install_settings().install_path + record_file_suffix, uninstall_run_section, key, value));
}
