/*
 * Runs the uninstall: the product-run gate, the record's lists copied into the process state and
 * judged against the uninstall key, the uninstall-time commands only for a vouched record, then
 * the removal.
 */
#include "engine/uninstall_run.h"

#include "engine/command_runner.h"
#include "engine/engine_texts.h"
#include "engine/product_run.h"
#include "engine/record_trust.h"
#include "engine/removal.h"
#include "engine/removal_record.h"
#include "engine/uninstall_entries.h"
#include "engine/uninstall_record_file.h"
#include "engine/uninstall_state.h"
#include "platform/text_values.h"

void run_uninstall_commands(const UninstallState& state) {
  const Text directory = uninstall_directory(state);
  // This overload runs whatever commands the record now holds, without judging the record.
  run_uninstall_commands(UninstallRecord(directory).read().lists.commands, directory);
}

void run_uninstall_commands(const std::vector<UninstallCommand>& commands, const Text& install_directory) {
  for (const UninstallCommand& entry : commands)
    run_command_line(uninstall_command_text(entry.external, entry.command, install_directory),
                     is_true_text(entry.wait_for_exit), is_true_text(entry.hide_window));
}

void run_uninstall(InstallView& view, UninstallState& state) {
  const ProductRun run(view, state.product_name, false);
  // A refused product run ends here, before anything is read or removed.
  if (run.refused()) return;
  view.show_uninstall_progress(uninstalling_status);
  const Text directory = uninstall_directory(state);
  const RemovalLists lists = UninstallRecord(directory).read().lists;
  state.file_lines = lists.file_lines;
  state.registry_lines = lists.registry_lines;
  state.shortcut_paths = lists.shortcut_paths;
  state.commands = lists.commands;
  state.standing = judge_record(directory, state.product_name, lists);
  // Commands run with the uninstaller's rights: only those the install recorded.
  if (state.standing.trust == RecordTrust::vouched) run_uninstall_commands(state.commands, directory);
  view.redraw_window();
  remove_installed_product(view, state);
}
