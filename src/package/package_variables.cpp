/*
 * Builds the placeholder list from variable.ini's sections, taking the built-in values from the
 * install settings, the environment and the special folders. It then rewrites the work directory's
 * data, registry-list and DLL-parameter files with every placeholder replaced. The built-ins are
 * gathered only when there is at least one section. The three files are each read whole,
 * substituted together and written back.
 */
#include "package/package_variables.h"

#include "package/data_ini_texts.h"
#include "package/install_setting.h"
#include "package/package_texts.h"
#include "package/placeholders.h"
#include "package/setup_state.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/ini_file.h"
#include "platform/shell_folders.h"
#include "platform/text_paths.h"

namespace {

// Special-folder paths lose their final backslash, so a value inserted for a folder never ends in
// "\".
Text folder_without_backslash(int folder_id) { return strip_trailing_backslash(special_folder_path(folder_id)); }

// Read before any file is written back: the data.ini values are the unpacked ones.
BuiltinPlaceholderValues builtin_values() {
  BuiltinPlaceholderValues v;
  v.product_name = read_install_setting(key_product_name);
  v.version = read_install_setting(key_version);
  v.company = read_install_setting(key_company);
  v.main_exe = read_install_setting(key_main_program);
  v.program_files = environment_variable(program_files_variable);
  v.user_profile = environment_variable(user_profile_variable);
  v.temp_dir = folder_without_backslash(special_folder_temp);
  v.system_dir = folder_without_backslash(special_folder_system);
  v.menu_dir = folder_without_backslash(special_folder_programs);
  v.desktop = folder_without_backslash(special_folder_desktop);
  return v;
}

}  // namespace

void substitute_package_variables() {
  const Text work_dir = setup_state().work_dir;
  const Text variables_file = work_dir + variable_ini_file;
  const TextArray names = ini_section_names(variables_file);
  // With no sections there is nothing to replace, and none of the three files is read or written.
  if (names.empty()) return;

  const BuiltinPlaceholderValues builtins = builtin_values();
  std::vector<Placeholder> placeholders;
  placeholders.reserve(names.size());
  for (const Text& name : names) {
    // A section named exactly like a built-in takes the program's value, and its own value key is
    // not read.
    const auto builtin = builtin_placeholder_value(name, builtins);
    placeholders.push_back({name, builtin ? *builtin : read_ini_value(variables_file, name, variable_value_key)});
  }

  // Each path is work_dir plus a bare name, so an empty work_dir leaves the names relative to the
  // current directory.
  const Text paths[] = {work_dir + data_ini_file, work_dir + registry_list_file, work_dir + dll_parameters_file};
  Bytes data_ini = read_whole_file(paths[0]);
  Bytes registry_list = read_whole_file(paths[1]);
  Bytes dll_parameters = read_whole_file(paths[2]);
  // Every buffer receives each placeholder before the next one is applied, so the order of names
  // decides which replacements see which values.
  substitute_placeholders(placeholders, {&data_ini, &registry_list, &dll_parameters});
  // Each is written even when unchanged, a missing one thereby created empty; a failed
  // write leaves the others to go on.
  ignore_failure(write_whole_file(paths[0], data_ini));
  ignore_failure(write_whole_file(paths[1], registry_list));
  ignore_failure(write_whole_file(paths[2], dll_parameters));
}
