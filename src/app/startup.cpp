#include "app/startup.h"

#include "app/install_setup.h"
#include "engine/install_routine.h"
#include "engine/packaged_dll_calls.h"
#include "engine/uninstall_state.h"
#include "engine/uninstaller_start.h"
#include "package/install_settings_loader.h"
#include "package/package_texts.h"
#include "package/setup_mode.h"
#include "package/setup_state.h"
#include "package/startup_options.h"
#include "package/work_directory.h"
#include "platform/exit_codes.h"
#include "platform/program.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "wizard/close_question.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace {

void set_window_visible(bool visible) {
  write_unit_property(window_unit, window_visible_property, std::int64_t{visible});
}

}  // namespace

void handle_window_created(InstallView& view) {
  write_unit_property(unit_named(page_holder_name), container_visible_property, std::int64_t{0});
  init_wizard_ui();
  register_quit_cleanup([] { delete_work_dir(setup_state()); });
  const SetupMode mode = decide_setup_mode();
  run_startup_dll_calls();
  SetupState& state = setup_state();

  if (mode == SetupMode::uninstall && state.arguments.size() != 1) {
    start_uninstall_mode(view);
    return;
  }

  if (mode == SetupMode::install) {
    set_up_install_window();
    if (starts_install_at_once(state.install_mode)) {
      handle_install_now_click(view);
      // A background install keeps the window hidden whatever the install routine did.
      if (state.install_mode == install_mode_background) set_window_visible(false);
    }
    finish_install_window();
  }

  if (state.install_mode != install_mode_background) set_window_visible(true);
  delete_work_dir(state);

  // A background install that returns here stopped on one of its checks: nothing would
  // ever show or end the hidden process, so it ends now, and not as a success.
  if (mode == SetupMode::install && state.install_mode == install_mode_background) {
    set_exit_code(exit_install_refused);
    exit_program();
  }
}

void release_process_state() {
  setup_state() = SetupState{};
  uninstall_state() = UninstallState{};
  release_install_settings();
}
