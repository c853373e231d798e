#include "engine/uninstall_run.h"

#include "engine/command_runner.h"
#include "engine/engine_texts.h"
#include "engine/product_run.h"
#include "engine/removal.h"
#include "engine/uninstall_entries.h"
#include "engine/uninstall_state.h"
#include "package/counted_list.h"
#include "package/package_texts.h"
#include "package/true_text.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/unit_property.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace {

// Out of the window, so the button cannot be clicked a second time.
constexpr std::int64_t parked_left = 999;

Text record_path() { return uninstall_directory() + record_file_suffix; }

}  // namespace

Text read_uninst_ini_run_setting(const Text& key) { return read_ini_value(record_path(), uninstall_run_section, key); }

Text read_uninstall_shortcut_list(std::int32_t n) {
  return read_ini_value(record_path(), record_section, numbered_key(record_key_shortcut, n));
}

void run_uninstall_commands() {
  const std::int32_t count = counted_list_length(read_uninst_ini_run_setting(key_entry_count));
  for (std::int32_t i = 1; i <= count; ++i) {
    const Text external = read_uninst_ini_run_setting(numbered_key(key_run_external, i));
    const Text command = read_uninst_ini_run_setting(numbered_key(key_run_command, i));
    const bool hide_window = is_true_text(read_uninst_ini_run_setting(numbered_key(key_run_hide_window, i)));
    const bool wait_for_exit = is_true_text(read_uninst_ini_run_setting(numbered_key(key_run_wait, i)));
    run_command_line(uninstall_command_text(external, command, uninstall_directory()), wait_for_exit,
                     hide_window);
  }
}

void run_uninstall() {
  const ProductRun run(uninstall_state().product_name, false);
  if (run.refused()) return;
  show_wizard_page(progress_page);
  write_unit_property(unit_named(install_button_name), property_left, parked_left);
  UninstallState& state = uninstall_state();
  const Bytes record = read_whole_file(record_path());
  state.file_lines = record_section_lines(record, record_key_install_dir);
  state.registry_lines = record_section_lines(record, record_registry_section);
  write_unit_property(unit_named(status_line_name), label_caption_property, uninstalling_status);
  run_uninstall_commands();
  redraw_unit(window_unit);
  remove_installed_product();
}
