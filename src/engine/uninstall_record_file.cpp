/*
 * Reads and writes uninst.ini for one install directory. Head and command keys go through INI
 * value writes, while the file and registry lists are named sections replaced by rewriting the
 * whole file. read collects the head values and rebuilds the removal's lists from both kinds.
 */
#include "engine/uninstall_record_file.h"

#include "engine/uninstall_entries.h"
#include "engine/uninstall_record_texts.h"
#include "package/data_ini_texts.h"
#include "package/named_section.h"
#include "package/uninstall_key_texts.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/ini_file.h"
#include "platform/text_values.h"

namespace {

bool write_section(const Text& path, const Text& section_name, const Text& lines) {
  Bytes record;
  // The section is merged into the file's current bytes, and the whole result is written back, so
  // the other sections survive.
  write_named_section(read_whole_file(path), to_bytes(section_name), to_bytes(lines), record);
  return write_whole_file(path, record);
}

std::vector<UninstallCommand> read_commands(const Text& record) {
  auto setting = [&](const Text& key) { return read_ini_value(record, uninstall_run_section, key); };
  std::vector<UninstallCommand> commands;
  // counted_list_length turns the count key into the number of entries to read; entries are
  // numbered from 1.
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

Text uninstall_record_path(const Text& install_directory) { return install_directory + record_file_suffix; }

Text uninstaller_path(const Text& install_directory) { return install_directory + uninstaller_file_suffix; }

// Only the path is kept; each method reaches the file again through it.
UninstallRecord::UninstallRecord(const Text& install_directory) : path_(uninstall_record_path(install_directory)) {}

void UninstallRecord::write_head(const SettingPairs& settings) const {
  // A key that cannot be written is passed over: the uninstall reads what there is.
  for (const SettingPair& setting : settings)
    ignore_failure(write_ini_value(path_, record_section, setting.key, setting.value));
}

void UninstallRecord::write_command_setting(const Text& key, const Text& value) const {
  // A command that cannot be recorded is not run at uninstall; the install itself is
  // done and has nobody to tell.
  ignore_failure(write_ini_value(path_, uninstall_run_section, key, value));
}

bool UninstallRecord::write_registry_lines(const Text& lines) const {
  return write_section(path_, record_registry_section, lines);
}

bool UninstallRecord::write_file_list(const Text& lines) const {
  return write_section(path_, installed_files_section, lines);
}

UninstallRecordContents UninstallRecord::read() const {
  UninstallRecordContents contents;
  contents.product_name = read_ini_value(path_, record_section, record_key_product_name);
  contents.version = read_ini_value(path_, record_section, record_key_version);
  contents.recorded_directory = read_ini_value(path_, record_section, record_key_install_dir);
  // The named sections are parsed from the raw bytes, while the head, shortcut and command values
  // are read as INI values by path.
  const Bytes bytes = read_whole_file(path_);
  contents.lists.file_lines = record_section_lines(bytes, installed_files_section);
  contents.lists.registry_lines = record_section_lines(bytes, record_registry_section);
  contents.lists.shortcut_paths = read_shortcut_paths(path_);
  contents.lists.commands = read_commands(path_);
  return contents;
}
