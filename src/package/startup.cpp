#include "package/startup.h"

#include "engine/install_routine.h"
#include "engine/packaged_dll_calls.h"
#include "engine/uninstall_state.h"
#include "engine/uninstaller_start.h"
#include "package/archiver_library.h"
#include "package/install_settings_loader.h"
#include "package/install_setup.h"
#include "package/marker_fields.h"
#include "package/package_texts.h"
#include "package/package_variables.h"
#include "package/setup_state.h"
#include "package/startup_options.h"
#include "package/work_directory.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/program.h"
#include "platform/resources.h"
#include "platform/shell_folders.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "wizard/close_question.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr int mode_neither = 0;
constexpr int mode_install = 1;
constexpr int mode_uninstall = 2;

Text own_path() { return program_directory() + "\\" + program_file_name(); }

// 1 install, 2 uninstall, 0 neither.
int prepare_setup_state() {
  SetupState& state = setup_state();
  state.arguments = command_line_arguments();
  Text mode_word;
  if (is_preview_run(state.arguments)) {
    mode_word = package_mode_install;
    state.work_dir = program_directory() + "\\";
  } else {
    mode_word = read_package_mode(own_path());
  }
  if (mode_word != package_mode_install) return mode_word == package_mode_uninstall ? mode_uninstall : mode_neither;

  Bytes config_archive;
  if (load_resource_bytes(config_resource_type, config_resource_id, config_archive)) {
    unpack_config_archive(state, config_archive);
  }
  apply_command_line_options(state);
  substitute_package_variables();
  return mode_install;
}

void set_window_visible(bool visible) {
  write_unit_property(window_unit, window_visible_property, std::int64_t{visible});
}

}  // namespace

bool check_startup_paths() {
  if (!program_directory().empty() && !program_file_name().empty() &&
      !special_folder_path(special_folder_temp).empty())
    return true;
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

void handle_window_created() {
  write_unit_property(unit_named(page_holder_name), container_visible_property, std::int64_t{0});
  init_wizard_ui();
  register_quit_cleanup([] { delete_work_dir(setup_state()); });
  const int mode = prepare_setup_state();
  run_startup_dll_calls();
  SetupState& state = setup_state();

  if (mode == mode_uninstall && state.arguments.size() != 1) {
    start_uninstall_mode();
    return;
  }

  if (mode == mode_install) {
    set_up_install_window();
    if (starts_install_at_once(state.install_mode)) {
      handle_install_now_click();
      // A background install keeps the window hidden whatever the install routine did.
      if (state.install_mode == install_mode_background) set_window_visible(false);
    }
    finish_install_window();
  }

  if (state.install_mode != install_mode_background) set_window_visible(true);
  delete_work_dir(state);

  // A background install that returns here stopped on one of its checks: nothing would
  // ever show or end the hidden process, so it ends now, and not as a success.
  if (mode == mode_install && state.install_mode == install_mode_background) {
    set_exit_code(exit_install_refused);
    exit_program();
  }
}

void release_process_state() {
  setup_state() = SetupState{};
  uninstall_state() = UninstallState{};
  release_install_settings();
}
