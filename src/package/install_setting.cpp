/*
 * Reads data.ini keys and whole files from the run's work directory, reading the file again on
 * each call.
 */
#include "package/install_setting.h"

#include "package/data_ini_texts.h"
#include "package/setup_state.h"
#include "platform/files.h"
#include "platform/ini_file.h"

Text read_install_setting(const Text& key) { return read_data_ini_setting(install_settings_section, key); }

Text read_data_ini_setting(const Text& section, const Text& key) {
  // The work directory and the file name are joined with no separator, so work_dir must end in a
  // backslash.
  return read_ini_value(setup_state().work_dir + data_ini_file, section, key);
}

Bytes read_work_file(const Text& name) { return read_whole_file(setup_state().work_dir + name); }
