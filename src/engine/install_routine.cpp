#include "engine/install_routine.h"

#include "engine/command_lists.h"
#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "engine/cancelled_install.h"
#include "engine/install_interruptions.h"
#include "engine/install_outcome.h"
#include "engine/install_password_prompt.h"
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

namespace {

// How long the end of an install waits for the registry editor's imports of the list.
constexpr std::uint32_t registry_import_wait_ms = 30'000;

bool is_preview_only(const SetupState& state) {
  return state.arguments.size() == 1 && state.arguments.front() == preview_argument;
}

// The removal's start from the same button; the uninstall road reaches it only with the
// caption the uninstall set-up gives the button.
void start_uninstall(InstallView& view, UninstallState& state) {
  view.show_uninstall_start(uninstalling_text);
  run_uninstall(view, state);
}

// The archiver's result is not the end of the road: the record and the uninstaller still
// follow, so whatever was written can be removed. But the run must not pass for a success.
void report_failed_extraction(const InstallRun& run, const Text& archiver_message) {
  run.outcome.extraction_failed = true;
  run.outcome.archiver_message = archiver_message;
  set_exit_code(exit_extraction_failed);
  // A background install has nobody to answer a box: its exit code tells.
  if (run.state.install_mode != install_mode_background)
    run.view.tell(extraction_failed_message + archiver_message, MessageIcon::error);
}

}  // namespace

void forward_extract_progress(const Text& name, std::int32_t percent) { record_extract_progress(name, percent); }

void perform_install(const InstallRun& run, const Text& archive_password) {
  if (is_preview_only(run.state)) end_program();
  const Text archive = program_directory() + "\\" + program_file_name();
  Text archiver_message;
  const bool extracted = run_archiver_command(archive, run.settings.install_path, false, archive_password,
                                              forward_extract_progress, Text(), archiver_message);
  run.view.stop_progress_timer();
  if (install_cancel_requested()) end_cancelled_install(run);
  if (!extracted) report_failed_extraction(run, archiver_message);
  create_shortcuts(run);
  create_uninstaller(run);
  run_after_extract_commands(run);
  run.view.show_finish_page();
}

void handle_install_now_click(InstallView& view, PackageState& package, EngineState& engine) {
  const InstallInProgress in_progress(engine);
  if (!in_progress.entered()) return;
  if (view.install_button_uninstalls()) {
    start_uninstall(view, engine.uninstall);
    return;
  }

  RegistryImports registry_imports;
  const InstallRun install = make_install_run(view, package, engine, registry_imports);
  InstallSettings& settings = install.settings;
  SetupState& state = install.state;
  settings.install_path = strip_trailing_backslash(view.chosen_directory());
  if (!view.licence_accepted()) return;
  // A directory cut inside a double-byte character or not absolute would put the
  // payload beside the program (its current directory): refused as an empty one.
  if (!is_install_directory(settings.install_path)) {
    // A background install has nobody to answer the box; its exit code says it stopped.
    if (state.install_mode != install_mode_background)
      view.tell(empty_directory_message, MessageIcon::error);
    return;
  }
  if (is_preview_only(state)) end_program();
  // Held until the record is complete; a background run that ends here lets go as it ends.
  const ProductRun run(view, settings.product_name, state.install_mode == install_mode_background);
  if (run.refused()) return;

  Text archive_password;
  if (!ask_install_password(settings.password_digest, archive_password)) return;
  view.show_install_progress(install.pictures.install_picture);
  perform_install(install, archive_password);
  write_installed_file_list(install);
  // The imports run as processes of their own; their .reg files go once they are done.
  finish_registry_imports(registry_imports, registry_import_wait_ms);

  if (state.install_mode == install_mode_background || state.finish_page_flag == finish_page_end_program) {
    // A start-up install ends here, before start-up could clear its work directory: the
    // configuration it unpacked would stay in the temp folder at every run.
    delete_work_dir(state);
    end_program();
  }
  view.repaint_after_install();
}
