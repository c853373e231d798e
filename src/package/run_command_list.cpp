/*
 * Reads a counted list of run commands from one data.ini section into four parallel arrays, and
 * exposes the two process-wide lists.
 */
#include "package/run_command_list.h"

#include "package/data_ini_texts.h"
#include "package/package_state.h"
#include "platform/text_values.h"

void read_run_command_list(const SettingReader& read_setting, const Text& section, RunCommandList& list) {
  const auto setting = [&](const Text& key) { return read_setting(section, key); };
  // counted_list_length turns the count key's text into the number of entries; numbering starts at
  // 1, so a count of 3 reads the keys numbered 1, 2 and 3.
  const std::int32_t count = counted_list_length(setting(key_entry_count));
  for (std::int32_t n = 1; n <= count; ++n) {
    // All four arrays grow together for each n, which keeps index n-1 aligned across them.
    list.external.push_back(setting(numbered_key(key_run_external, n)));
    list.commands.push_back(setting(numbered_key(key_run_command, n)));
    list.hide_window.push_back(is_true_text(setting(numbered_key(key_run_hide_window, n))));
    list.wait_for_exit.push_back(is_true_text(setting(numbered_key(key_run_wait, n))));
  }
}

RunCommandList& after_extract_commands() { return package_state().after_extract_commands; }

RunCommandList& uninstall_commands() { return package_state().uninstall_commands; }
