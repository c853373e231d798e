#include "engine/shortcuts.h"

#include "engine/engine_texts.h"
#include "engine/shortcut_placement.h"
#include "engine/taskbar_pin.h"
#include "package/data_ini_texts.h"
#include "package/install_settings.h"
#include "package/shortcut_records.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/shell_folders.h"
#include "platform/shell_links.h"
#include "platform/text.h"
#include "platform/text_paths.h"

namespace {

// A link that cannot be saved is passed over: the install goes on without it.
void save_link(const ShortcutLink& link) {
  ignore_failure(make_shell_link(link.link_file, link.target, Text(), link.arguments, link.working_directory));
}

}  // namespace

void create_shortcuts(const InstallRun& run) {
  const InstallSettings& settings = run.settings;
  const ShortcutFolders folders{strip_trailing_backslash(special_folder_path(special_folder_desktop)),
                                special_folder_path(special_folder_programs) + settings.product_name,
                                get_quick_launch_dir()};
  const ShortcutBoxes boxes = run.view.chosen_shortcuts();
  ShortcutChoices choices;

  // The desktop box makes nothing by itself: it lets records use the desktop.
  if (boxes.desktop) choices.desktop = true;
  if (boxes.start_menu) {
    // Also false when it exists; a missing folder shows as a link that is not saved.
    ignore_failure(create_directory(folders.start_menu));
    // uninst.exe is written right after this routine, so its target does not exist yet.
    save_link(uninstaller_shortcut_link(folders.start_menu, settings.product_name, settings.install_path));
    choices.start_menu = true;
  }
  if (boxes.quick_launch) {
    if (!settings.main_program.empty()) invoke_taskbar_pin_verb(settings.install_path, settings.main_program, true);
    choices.quick_launch = true;
  }

  for (const ShortcutRecord& record : run.shortcut_records) {
    for (const Text& piece : split_text(record.locations, list_separator)) {
      const auto location = chosen_location(piece, folders, choices);
      if (!location) continue;
      const ShortcutLink link = record_shortcut_link(record, *location, settings.install_path);
      if (!path_exists(link.target)) continue;
      run.view.show_status(creating_shortcut_status + *location + "\\" + record.name);
      save_link(link);
    }
  }
}
