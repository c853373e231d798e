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

void run_uninstall_commands() { run_uninstall_commands(UninstallRecord(uninstall_directory()).read().lists.commands); }

void run_uninstall_commands(const std::vector<UninstallCommand>& commands) {
  for (const UninstallCommand& entry : commands)
    run_command_line(uninstall_command_text(entry.external, entry.command, uninstall_directory()),
                     is_true_text(entry.wait_for_exit), is_true_text(entry.hide_window));
}

void run_uninstall(InstallView& view) {
  const ProductRun run(view, uninstall_state().product_name, false);
  if (run.refused()) return;
  view.show_uninstall_progress(uninstalling_status);
  UninstallState& state = uninstall_state();
  const RemovalLists lists = UninstallRecord(uninstall_directory()).read().lists;
  state.file_lines = lists.file_lines;
  state.registry_lines = lists.registry_lines;
  state.shortcut_paths = lists.shortcut_paths;
  state.commands = lists.commands;
  state.standing = judge_record(uninstall_directory(), state.product_name, lists);
  // Commands run with the uninstaller's rights: only those the install recorded.
  if (state.standing.trust == RecordTrust::vouched) run_uninstall_commands(state.commands);
  view.redraw_window();
  remove_installed_product(view);
}
