/*
 * Settles start-up before the window exists. It checks that the program and temp paths are usable,
 * writes the archiver library, and reads the package mode from the program's own file, or assumes
 * install for a preview run. In install mode it unpacks the embedded configuration, applies the
 * command-line options and substitutes the package variables, in that order.
 */
#include "package/setup_mode.h"

#include "package/archiver_library.h"
#include "package/marker_fields.h"
#include "package/package_texts.h"
#include "package/package_variables.h"
#include "package/setup_state.h"
#include "package/startup_options.h"
#include "package/work_directory.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "platform/resources.h"
#include "platform/shell_folders.h"

namespace {

Text own_path() { return program_directory() + "\\" + program_file_name(); }

}  // namespace

bool check_startup_paths() {
  if (!program_directory().empty() && !program_file_name().empty() &&
      !special_folder_path(special_folder_temp).empty())
    return true;
  // The arguments are joined into one text before the option is searched for.
  if (!has_command_line_option(join_arguments(command_line_arguments()), option_background_install))
    show_error_message(unusable_paths_message, unusable_paths_caption);
  return false;
}

int install_archiver_dll() {
  // A failed write (a file held by another instance) is caught when the library is
  // bound: a foreign file there is never loaded.
  write_archiver_dll();
  return 0;
}

SetupMode decide_setup_mode() {
  SetupState& state = setup_state();
  state.arguments = command_line_arguments();
  Text mode_word;
  if (is_preview_run(state.arguments)) {
    mode_word = package_mode_install;
    // A preview run works beside the program, so work_dir is the program's directory with a
    // trailing backslash.
    state.work_dir = program_directory() + "\\";
  } else {
    mode_word = read_package_mode(own_path());
  }
  if (mode_word != package_mode_install)
    return mode_word == package_mode_uninstall ? SetupMode::uninstall : SetupMode::neither;

  Bytes config_archive;
  // Without the configuration resource nothing is unpacked, yet the options and variables are
  // still applied.
  if (load_resource_bytes(config_resource_type, config_resource_id, config_archive)) {
    unpack_config_archive(state, config_archive);
  }
  apply_command_line_options(state);
  // Variables come last, after the unpacking, so they work on the unpacked files.
  substitute_package_variables();
  return SetupMode::install;
}
