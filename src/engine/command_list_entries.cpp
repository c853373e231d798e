#include "engine/command_list_entries.h"

#include <string>

#include "engine/engine_texts.h"
#include "package/data_ini_texts.h"
#include "platform/runtime_texts.h"

namespace {

const Text& boolean_text(bool value) { return value ? true_text : false_text; }

template <typename T>
T entry_or_default(const std::vector<T>& values, std::size_t i) {
  return i < values.size() ? values[i] : T{};
}

}  // namespace

bool is_empty_command(const Text& command) { return command.find_first_not_of(' ') == Text::npos; }

Text after_extract_command_text(const Text& external, const Text& command, const Text& install_path) {
  // Put in the install directory, an empty entry would open the directory itself.
  if (is_empty_command(command)) return {};
  if (external == true_text) return command;
  return "\"" + install_path + "\"\\" + command;
}

SettingPairs uninstall_command_settings(const RunCommandList& list) {
  // The count is the size of the external array, as the list defines it.
  const std::size_t count = list.external.size();
  SettingPairs pairs{{key_entry_count, std::to_string(count)}};
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    pairs.push_back({key_run_external + n, entry_or_default(list.external, i)});
    pairs.push_back({key_run_command + n, entry_or_default(list.commands, i)});
    pairs.push_back({key_run_hide_window + n, boolean_text(entry_or_default(list.hide_window, i))});
    pairs.push_back({key_run_wait + n, boolean_text(entry_or_default(list.wait_for_exit, i))});
  }
  return pairs;
}
