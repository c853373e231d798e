#include "engine/removal.h"

#include "engine/directory_walk.h"
#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "engine/path_text.h"
#include "engine/removal_checks.h"
#include "engine/taskbar_pin.h"
#include "engine/uninstall_entries.h"
#include "engine/uninstall_run.h"
#include "engine/uninstall_state.h"
#include "package/counted_list.h"
#include "platform/file_removal.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/program.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "wizard/status_line.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr std::int64_t complete_percent = 100;
constexpr std::int64_t shown = 1;
constexpr std::size_t drive_prefix_length = 3;  // "C:\"

Text product_key() { return uninstall_registry_key + uninstall_state().product_name; }

bool is_drive_root(const Text& directory) {
  const bool letter = !directory.empty() && ((directory[0] >= 'A' && directory[0] <= 'Z') ||
                                             (directory[0] >= 'a' && directory[0] <= 'z'));
  return letter && ((directory.size() == 2 && directory[1] == ':') ||
                    (directory.size() == 3 && directory[1] == ':' && directory[2] == '\\'));
}

void unpin_main_program(const Text& install_directory) {
  const Text icon = read_registry_item_text(registry_local_machine, product_key() + "\\" + value_display_icon);
  invoke_taskbar_pin_verb(install_directory, get_file_name(icon), false);
}

void remove_product_shortcuts_and_key(const Text& name) {
  const bool plain_name = is_plain_file_name(name);
  const Text quick_launch = get_quick_launch_dir();
  const Text desktop = special_folder_path(special_folder_desktop);
  const Text quick_launch_shortcut = quick_launch + "\\" + name + shortcut_file_suffix;
  const Text desktop_shortcut = desktop + name + shortcut_file_suffix;
  // An unknown folder would leave a path relative to the current drive.
  const bool quick_launch_known = plain_name && !quick_launch.empty();
  const bool desktop_known = plain_name && !desktop.empty();
  const bool key_named = is_single_key_name(name);
  if (quick_launch_known) show_status_text(deleting_file_status + quick_launch_shortcut);
  if (desktop_known) show_status_text(deleting_file_status + desktop_shortcut);
  if (key_named) show_status_text(deleting_registry_status + product_key());
  if (desktop_known) delete_file(desktop_shortcut);
  if (key_named) delete_registry_item(registry_local_machine, product_key());
  if (quick_launch_known) delete_file(quick_launch_shortcut);
}

void remove_listed_shortcuts(const Text& install_directory) {
  UninstallState& state = uninstall_state();
  const Text record = install_directory + record_file_suffix;
  const std::int32_t count = counted_list_length(read_ini_value(record, record_section, record_key_shortcut_count));
  for (std::int32_t n = 1; n <= count; ++n)
    for (const Text& path : split_shortcut_value(read_uninstall_shortcut_list(n))) state.shortcut_paths.push_back(path);
  for (const Text& path : state.shortcut_paths) {
    if (!is_shortcut_file_path(path)) continue;
    show_status_text(deleting_file_status + path);
    delete_file(path);
  }
}

void remove_start_menu_folders(const Text& name) {
  if (!is_plain_file_name(name)) return;
  const Text programs = special_folder_path(special_folder_programs);
  if (programs.size() < drive_prefix_length) return;
  show_status_text(deleting_directory_status + programs + name);
  delete_directory(programs + name);
  delete_directory(programs.substr(0, drive_prefix_length) + all_users_programs_folder + name);
}

void remove_listed_registry_entries() {
  for (const Text& line : uninstall_state().registry_lines) {
    const int root = registry_line_root(line);
    if (root == 0) continue;
    const Text path = registry_line_path(line);
    show_status_text(deleting_registry_status + path);
    delete_registry_item(root, path);
  }
}

void remove_listed_files(const Text& install_directory) {
  const TextArray lines = uninstall_state().file_lines;
  const auto n = static_cast<std::int32_t>(lines.size());
  ExtractProgress& progress = extract_progress();
  for (std::int32_t k = 1; k <= n; ++k) {
    process_events();
    progress.percent = removal_percent(k, n);
    const Text& line = lines[static_cast<std::size_t>(k - 1)];
    // Only what lies inside the install tree is the install's to delete.
    if (!lies_inside_directory(line, install_directory)) continue;
    delete_file(line);
    progress.status_text = deleting_file_status + line;
  }
}

void remove_empty_directories(const Text& install_directory) {
  if (is_drive_root(install_directory)) return;
  TextArray directories;
  list_subdirectories(install_directory, directories);
  for (const Text& directory : directories) {
    if (directory_has_files(directory)) continue;
    remove_empty_directory(directory);
    extract_progress().status_text = deleting_directory_status + directory;
  }
  if (!directory_has_files(install_directory)) remove_empty_directory(install_directory);
}

void show_completion(const Text& name) {
  write_unit_property(unit_named(progress_bar_name), progress_position_property, complete_percent);
  write_unit_property(unit_named(info_label_name), label_caption_property, name + uninstall_done_info_suffix);
  write_unit_property(unit_named(uninstall_done_button_name), button_visible_property, shown);
  write_unit_property(unit_named(status_line_name), label_caption_property, uninstall_done_status);
}

}  // namespace

void remove_installed_product() {
  const Text install_directory = uninstall_directory();
  const Text name = uninstall_state().product_name;
  unpin_main_program(install_directory);
  remove_product_shortcuts_and_key(name);
  remove_listed_shortcuts(install_directory);
  remove_start_menu_folders(name);
  remove_listed_registry_entries();
  remove_listed_files(install_directory);
  remove_empty_directories(install_directory);
  show_completion(name);
}
