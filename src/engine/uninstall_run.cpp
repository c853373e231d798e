#include "engine/uninstall_run.h"

#include "engine/command_runner.h"
#include "engine/engine_texts.h"
#include "engine/product_run.h"
#include "engine/record_trust.h"
#include "engine/removal.h"
#include "engine/removal_record.h"
#include "engine/uninstall_entries.h"
#include "engine/uninstall_state.h"
#include "platform/text_values.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/unit_property.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace {

// Out of the window, so the button cannot be clicked a second time.
constexpr std::int64_t parked_left = 999;

}  // namespace

void run_uninstall_commands() { run_uninstall_commands(read_removal_lists(uninstall_directory()).commands); }

void run_uninstall_commands(const std::vector<UninstallCommand>& commands) {
  for (const UninstallCommand& entry : commands)
    run_command_line(uninstall_command_text(entry.external, entry.command, uninstall_directory()),
                     is_true_text(entry.wait_for_exit), is_true_text(entry.hide_window));
}

void run_uninstall() {
  const ProductRun run(uninstall_state().product_name, false);
  if (run.refused()) return;
  show_wizard_page(progress_page);
  write_unit_property(unit_named(install_button_name), property_left, parked_left);
  UninstallState& state = uninstall_state();
  const RemovalLists lists = read_removal_lists(uninstall_directory());
  state.file_lines = lists.file_lines;
  state.registry_lines = lists.registry_lines;
  state.shortcut_paths = lists.shortcut_paths;
  state.commands = lists.commands;
  state.standing = judge_record(uninstall_directory(), state.product_name, lists);
  write_unit_property(unit_named(status_line_name), label_caption_property, uninstalling_status);
  // Commands run with the uninstaller's rights: only those the install recorded.
  if (state.standing.trust == RecordTrust::vouched) run_uninstall_commands(state.commands);
  redraw_unit(window_unit);
  remove_installed_product();
}
