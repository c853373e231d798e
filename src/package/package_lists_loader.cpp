/*
 * Fills the process-wide shortcut, finish-option and run-command lists from data.ini through
 * read_data_ini_setting. It also gives each list's section a reader that takes a single key.
 */
#include "package/package_lists_loader.h"

#include "package/data_ini_texts.h"
#include "package/finish_options.h"
#include "package/install_setting.h"
#include "package/install_settings.h"
#include "package/run_command_list.h"
#include "package/shortcut_records.h"

void load_shortcut_records() {
  // Records whose names fail is_shortcut_name are already dropped by the reader; the rest are
  // appended after any records the list already holds.
  for (ShortcutRecord& record : read_shortcut_records(read_data_ini_setting))
    shortcut_records().push_back(std::move(record));
}

void load_finish_options() {
  const InstallSettings& settings = install_settings();
  // Finish options need the product's name, version and main program from the install settings, so
  // those must be loaded before this runs.
  for (const FinishOption& option :
       read_finish_options(read_data_ini_setting, settings.product_name, settings.version, settings.main_program))
    add_finish_option(option.title, option.target, option.show);
}

void load_run_lists() {
  // Both lists are appended to, not replaced, so a second call would add every entry again.
  read_run_command_list(read_data_ini_setting, after_extract_section, after_extract_commands());
  read_run_command_list(read_data_ini_setting, uninstall_run_section, uninstall_commands());
}

Text read_shortcut_setting(const Text& key) { return read_data_ini_setting(shortcut_section, key); }
Text read_after_extract_setting(const Text& key) { return read_data_ini_setting(after_extract_section, key); }
Text read_uninstall_run_setting(const Text& key) { return read_data_ini_setting(uninstall_run_section, key); }
