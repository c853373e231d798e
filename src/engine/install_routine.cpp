#include "engine/install_routine.h"

#include "engine/command_lists.h"
#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "engine/cancelled_install.h"
#include "engine/install_interruptions.h"
#include "engine/install_outcome.h"
#include "engine/install_password_prompt.h"
#include "engine/install_picture.h"
#include "engine/installed_file_list.h"
#include "engine/product_run.h"
#include "engine/registry_list.h"
#include "engine/shortcuts.h"
#include "engine/uninstall_record.h"
#include "engine/uninstall_run.h"
#include "package/archiver_bridge.h"
#include "package/install_settings.h"
#include "package/package_texts.h"
#include "package/path_checks.h"
#include "package/setup_state.h"
#include "package/work_directory.h"
#include "platform/exit_codes.h"
#include "platform/program.h"
#include "platform/text_paths.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/window_units.h"
#include "wizard/finish_page.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr std::int64_t timer_stopped = 0;
// How long the end of an install waits for the registry editor's imports of the list.
constexpr std::uint32_t registry_import_wait_ms = 30'000;
constexpr std::int64_t repaint_request = 0;

bool is_preview_only(const SetupState& state) {
  return state.arguments.size() == 1 && state.arguments.front() == preview_argument;
}

Text window_caption() { return property_as_text(read_unit_property(window_unit, window_caption_property)); }

// The removal's start from the same button; the uninstall road reaches it only with the
// caption the uninstall set-up gives the button.
void start_uninstall() {
  destroy_unit(unit_named(install_picture_name));
  write_unit_property(unit_named(info_label_name), label_caption_property, uninstalling_text);
  run_uninstall();
}

// The archiver's result is not the end of the road: the record and the uninstaller still
// follow, so whatever was written can be removed. But the run must not pass for a success.
void report_failed_extraction(const Text& archiver_message) {
  InstallOutcome& outcome = install_outcome();
  outcome.extraction_failed = true;
  outcome.archiver_message = archiver_message;
  set_exit_code(exit_extraction_failed);
  // A background install has nobody to answer a box: its exit code tells.
  if (setup_state().install_mode != install_mode_background)
    user_dialogs().message_box(extraction_failed_message + archiver_message, window_caption(), MessageButtons::ok,
                               MessageIcon::error);
}

}  // namespace

void forward_extract_progress(const Text& name, std::int32_t percent) { record_extract_progress(name, percent); }

void perform_install(const Text& archive_password) {
  if (is_preview_only(setup_state())) end_program();
  const Text archive = program_directory() + "\\" + program_file_name();
  Text archiver_message;
  const bool extracted = run_archiver_command(archive, install_settings().install_path, false, archive_password,
                                              forward_extract_progress, Text(), archiver_message);
  write_unit_property(unit_named(progress_timer_name), timer_period_property, timer_stopped);
  if (install_cancel_requested()) end_cancelled_install();
  if (!extracted) report_failed_extraction(archiver_message);
  create_shortcuts();
  create_uninstaller();
  run_after_extract_commands();
  show_finish_page();
}

void handle_install_now_click() {
  const InstallInProgress in_progress;
  if (!in_progress.entered()) return;
  const Text caption = property_as_text(read_unit_property(unit_named(install_button_name), button_caption_property));
  if (caption == uninstall_now_caption) {
    start_uninstall();
    return;
  }

  InstallSettings& settings = install_settings();
  settings.install_path =
      strip_trailing_backslash(property_as_text(read_unit_property(unit_named(directory_field_name), edit_text_property)));
  if (!property_as_bool(read_unit_property(unit_named(licence_box_name), check_ticked_property))) return;
  const SetupState& state = setup_state();
  // A directory cut inside a double-byte character or not absolute would put the
  // payload beside the program (its current directory): refused as an empty one.
  if (!is_install_directory(settings.install_path)) {
    // A background install has nobody to answer the box; its exit code says it stopped.
    if (state.install_mode != install_mode_background)
      user_dialogs().message_box(empty_directory_message, window_caption(), MessageButtons::ok, MessageIcon::error);
    return;
  }
  if (is_preview_only(state)) end_program();
  // Held until the record is complete; a background run that ends here lets go as it ends.
  const ProductRun run(settings.product_name, state.install_mode == install_mode_background);
  if (run.refused()) return;

  Text archive_password;
  if (!ask_install_password(archive_password)) return;
  show_install_picture();
  perform_install(archive_password);
  write_installed_file_list();
  // The imports run as processes of their own; their .reg files go once they are done.
  finish_registry_imports(registry_import_wait_ms);

  if (state.install_mode == install_mode_background || state.finish_page_flag == finish_page_end_program) {
    // A start-up install ends here, before start-up could clear its work directory: the
    // configuration it unpacked would stay in the temp folder at every run.
    delete_work_dir(setup_state());
    end_program();
  }
  const UnitId shadow = unit_named(shadow_window_name);
  redraw_unit(shadow);
  write_unit_property(shadow, shadow_repaint_property, repaint_request);
  redraw_unit(window_unit);
}
