#include "engine/removal.h"

#include <algorithm>
#include <set>

#include "engine/directory_walk.h"
#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "engine/listed_entry_removal.h"
#include "engine/registry_guard.h"
#include "engine/removal_checks.h"
#include "engine/taskbar_pin.h"
#include "engine/uninstall_entries.h"
#include "engine/uninstall_record_file.h"
#include "engine/uninstall_state.h"
#include "package/uninstall_key_texts.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/message_wait.h"
#include "platform/path_on_disk.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"
#include "platform/text_paths.h"

namespace {

constexpr std::size_t drive_prefix_length = 3;  // "C:\"

Text product_key(const UninstallState& state) { return uninstall_key_path + state.product_name; }

bool is_drive_root(const Text& directory) {
  const bool letter = !directory.empty() && ((directory[0] >= 'A' && directory[0] <= 'Z') ||
                                             (directory[0] >= 'a' && directory[0] <= 'z'));
  return letter && ((directory.size() == 2 && directory[1] == ':') ||
                    (directory.size() == 3 && directory[1] == ':' && directory[2] == '\\'));
}

bool is_vouched(const UninstallState& state) { return state.standing.trust == RecordTrust::vouched; }

Text without_trailing_backslash(const Text& folder) {
  return !folder.empty() && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
}

// The user's programs folder and the all-users one, each ending in "\".
TextArray programs_folders() {
  const Text programs = special_folder_path(special_folder_programs);
  if (programs.size() < drive_prefix_length) return {};
  return {programs, programs.substr(0, drive_prefix_length) + all_users_programs_folder};
}

// Where a listed shortcut may lie: the folders that hold shortcuts, and the install tree.
TextArray shortcut_folders(const Text& install_directory) {
  TextArray folders{special_folder_path(special_folder_desktop), start_menu_folder(false), start_menu_folder(true),
                    get_quick_launch_dir(), install_directory};
  for (const Text& programs : programs_folders()) folders.push_back(programs);
  return folders;
}

void unpin_main_program(const UninstallState& state, const Text& install_directory) {
  const Text icon = read_registry_item_text(registry_local_machine, product_key(state) + "\\" + value_display_icon);
  invoke_taskbar_pin_verb(install_directory, get_file_name(icon), false);
}

void note_left(EntryRemoval result, const Text& path, LeftEntries& left) {
  if (result == EntryRemoval::in_use) leave_for_restart(path, left);
}

void remove_product_shortcuts(InstallView& view, const Text& name, LeftEntries& left) {
  if (!is_plain_file_name(name)) return;
  const Text quick_launch = get_quick_launch_dir();
  const Text desktop = special_folder_path(special_folder_desktop);
  const Text quick_launch_shortcut = quick_launch + "\\" + name + shortcut_file_suffix;
  const Text desktop_shortcut = desktop + name + shortcut_file_suffix;
  // An unknown folder would leave a path relative to the current drive.
  const bool quick_launch_known = !quick_launch.empty();
  const bool desktop_known = !desktop.empty();
  if (quick_launch_known) view.show_status(deleting_file_status + quick_launch_shortcut);
  if (desktop_known) view.show_status(deleting_file_status + desktop_shortcut);
  if (desktop_known) note_left(remove_entry_below(desktop, desktop_shortcut), desktop_shortcut, left);
  if (quick_launch_known)
    note_left(remove_entry_below(quick_launch, quick_launch_shortcut), quick_launch_shortcut, left);
}

void remove_listed_shortcuts(InstallView& view, const UninstallState& state, const Text& install_directory,
                             LeftEntries& left) {
  if (!is_vouched(state)) return;
  const TextArray folders = shortcut_folders(install_directory);
  for (const Text& path : state.shortcut_paths) {
    if (!is_shortcut_file_path(path)) continue;
    view.show_status(deleting_file_status + path);
    note_left(remove_entry_below_any(folders, path), path, left);
  }
}

// The product's start-menu folders keep whatever the install did not put there: only its
// own shortcuts go (the listed ones before), then each folder if nothing else is left.
void remove_start_menu_folders(InstallView& view, const Text& name, LeftEntries& left) {
  if (!is_plain_file_name(name)) return;
  const TextArray programs = programs_folders();
  if (programs.empty()) return;
  view.show_status(deleting_directory_status + programs.front() + name);
  for (const Text& folder : programs) {
    const Text product_folder = folder + name;
    if (examine_path_below(without_trailing_backslash(folder), product_folder) != PathOnDisk::plain) continue;
    const Text uninstaller_shortcut = product_folder + "\\" + name + uninstaller_shortcut_suffix;
    note_left(remove_entry_below(product_folder, uninstaller_shortcut), uninstaller_shortcut, left);
    ignore_failure(remove_empty_directory(product_folder));  // stays when something else is in it
  }
}

void remove_listed_registry_entries(InstallView& view, const UninstallState& state) {
  if (!is_vouched(state)) return;
  for (const Text& line : state.registry_lines) {
    const int root = registry_line_root(line);
    if (root == 0) continue;
    const Text path = registry_line_path(line);
    view.show_status(deleting_registry_status + path);
    // The line names a value; a key goes whole only where no other program's keys are.
    if (!delete_registry_value(root, path) && is_removable_listed_key(root, path))
      ignore_failure(delete_registry_key_tree(root, path));  // a key that stays is left as found
  }
}

// The files the removal may act on: the record's when its key vouches for it; only what
// the key itself names when the record was altered.
TextArray removable_files(const UninstallState& state, const Text& install_directory) {
  if (state.standing.trust == RecordTrust::altered) return files_named_by_key(install_directory, state.product_name);
  return state.file_lines;
}

bool is_uninstaller_or_record(const Text& line, const Text& install_directory) {
  return same_full_path(line, uninstaller_path(install_directory)) ||
         same_full_path(line, uninstall_record_path(install_directory));
}

// The uninstaller and its record go last, and only when nothing is left for the user to
// remove by hand: otherwise the uninstall must be possible again.
void remove_listed_files(const UninstallState& state, const Text& install_directory, TextArray& removed,
                         LeftEntries& left) {
  const TextArray lines = removable_files(state, install_directory);
  const auto n = static_cast<std::int32_t>(lines.size());
  ExtractProgress& progress = extract_progress();
  TextArray last;
  for (std::int32_t k = 1; k <= n; ++k) {
    process_events();
    progress.percent = removal_percent(k, n);
    const Text& line = lines[static_cast<std::size_t>(k - 1)];
    if (is_uninstaller_or_record(line, install_directory)) {
      last.push_back(line);
      continue;
    }
    const EntryRemoval result = remove_entry_below(install_directory, line);
    if (result == EntryRemoval::refused) continue;
    if (result == EntryRemoval::removed) removed.push_back(line);
    note_left(result, line, left);
    progress.status_text = deleting_file_status + line;
  }
  if (!left.by_hand.empty()) return;
  for (const Text& line : last) {
    const EntryRemoval result = remove_entry_below(install_directory, line);
    if (result == EntryRemoval::removed) removed.push_back(line);
    note_left(result, line, left);
    progress.status_text = deleting_file_status + line;
  }
}

void remove_empty_directories(const Text& install_directory) {
  TextArray directories;
  list_subdirectories(install_directory, directories);
  for (const Text& directory : directories) {
    if (directory_has_files(directory)) continue;
    ignore_failure(remove_empty_directory(directory));  // a folder filled meanwhile stays
    extract_progress().status_text = deleting_directory_status + directory;
  }
  const Text parent = get_parent_directory(install_directory);
  if (!directory_has_files(install_directory) && examine_path_below(parent, install_directory) == PathOnDisk::plain)
    ignore_failure(remove_empty_directory(install_directory));  // stays when not empty
}

// The directories between the root and each path, deepest first.
TextArray directories_holding(const TextArray& paths, const Text& root) {
  std::set<Text> found;
  for (const Text& path : paths)
    for (Text directory = get_parent_directory(path); lies_inside_directory(directory, root);
         directory = get_parent_directory(directory))
      found.insert(directory);
  TextArray directories(found.begin(), found.end());
  auto depth = [](const Text& path) { return std::count(path.begin(), path.end(), '\\'); };
  std::stable_sort(directories.begin(), directories.end(),
                   [&](const Text& a, const Text& b) { return depth(a) > depth(b); });
  return directories;
}

// A drive root is no tree of the product's: only the directories that held its listed
// files go, once empty.
void remove_emptied_directories(const Text& root, const TextArray& removed) {
  for (const Text& directory : directories_holding(removed, root)) {
    if (examine_path_below(root, directory) != PathOnDisk::plain || directory_has_files(directory)) continue;
    ignore_failure(remove_empty_directory(directory));  // stays when not empty
  }
}

// Directories left only for files that go at the restart go then too, if empty by then.
void schedule_directories_left(const Text& install_directory, const LeftEntries& left) {
  TextArray directories = directories_holding(left.scheduled, install_directory);
  if (!is_drive_root(install_directory)) directories.push_back(install_directory);
  for (const Text& directory : directories)
    // Without the right to schedule it, the empty folder stays: nothing is lost.
    if (directory_exists(directory)) ignore_failure(schedule_removal_at_restart(directory));
}

void remove_uninstall_key(InstallView& view, const UninstallState& state, const LeftEntries& left) {
  if (!state.standing.key_is_ours || !left.by_hand.empty()) return;
  view.show_status(deleting_registry_status + product_key(state));
  // A key that cannot be deleted stays listed; there is no message for it.
  ignore_failure(delete_registry_key_tree(registry_local_machine, product_key(state)));
}

void show_completion(InstallView& view, const UninstallState& state, const LeftEntries& left) {
  const Text& name = state.product_name;
  Text info = name + uninstall_done_info_suffix;
  Text status = uninstall_done_status;
  if (!left.by_hand.empty()) {
    info = name + files_in_use_info + left.by_hand.front() + files_in_use_advice;
    status = uninstall_incomplete_status;
  } else if (!left.scheduled.empty()) {
    info = name + restart_removal_info + left.scheduled.front();
  }
  if (state.standing.trust == RecordTrust::altered) status = record_altered_status;
  view.show_uninstall_completion(info, status);
}

}  // namespace

void remove_installed_product(InstallView& view, const UninstallState& state) {
  const Text install_directory = uninstall_directory(state);
  const Text name = state.product_name;
  LeftEntries left;
  TextArray removed;
  unpin_main_program(state, install_directory);
  remove_product_shortcuts(view, name, left);
  remove_listed_shortcuts(view, state, install_directory, left);
  remove_listed_registry_entries(view, state);
  remove_listed_files(state, install_directory, removed, left);
  if (is_drive_root(install_directory))
    remove_emptied_directories(install_directory, removed);
  else
    remove_empty_directories(install_directory);
  if (left.by_hand.empty() && !left.scheduled.empty()) schedule_directories_left(install_directory, left);
  remove_uninstall_key(view, state, left);
  if (left.by_hand.empty()) remove_start_menu_folders(view, name, left);
  show_completion(view, state, left);
}
