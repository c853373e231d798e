#include "engine/removal_record.h"

#include "engine/engine_texts.h"
#include "engine/removal_checks.h"
#include "engine/uninstall_entries.h"
#include "package/package_texts.h"
#include "platform/digest.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/text_values.h"

namespace {

std::vector<UninstallCommand> read_commands(const Text& record) {
  auto setting = [&](const Text& key) { return read_ini_value(record, uninstall_run_section, key); };
  std::vector<UninstallCommand> commands;
  const std::int32_t count = counted_list_length(setting(key_entry_count));
  for (std::int32_t i = 1; i <= count; ++i)
    commands.push_back({setting(numbered_key(key_run_external, i)), setting(numbered_key(key_run_command, i)),
                        setting(numbered_key(key_run_hide_window, i)), setting(numbered_key(key_run_wait, i))});
  return commands;
}

TextArray read_shortcut_paths(const Text& record) {
  TextArray paths;
  const std::int32_t count = counted_list_length(read_ini_value(record, record_section, record_key_shortcut_count));
  for (std::int32_t n = 1; n <= count; ++n)
    for (const Text& path : split_shortcut_value(read_ini_value(record, record_section, numbered_key(record_key_shortcut, n))))
      paths.push_back(path);
  return paths;
}

}  // namespace

RemovalLists read_removal_lists(const Text& install_directory) {
  const Text record = install_directory + record_file_suffix;
  const Bytes bytes = read_whole_file(record);
  RemovalLists lists;
  lists.file_lines = record_section_lines(bytes, installed_files_section);
  lists.registry_lines = record_section_lines(bytes, record_registry_section);
  lists.shortcut_paths = read_shortcut_paths(record);
  lists.commands = read_commands(record);
  return lists;
}

Text removal_lists_digest(const RemovalLists& lists) { return sha256_hex_digest(removal_digest_input(lists)); }

void write_removal_digest(const Text& install_directory, const Text& product_name) {
  if (!is_single_key_name(product_name)) return;
  const Text digest = removal_lists_digest(read_removal_lists(install_directory));
  if (digest.empty()) return;
  // Without it the removal takes the record as edited, the safe side.
  ignore_failure(write_registry_item(
      registry_local_machine, product_uninstall_key_path + product_name + "\\" + value_removal_digest, digest));
}
