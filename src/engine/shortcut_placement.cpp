/*
 * Turns shortcut records and the three page-2 choices into links to save: chosen_location filters
 * each location piece against the unticked folders, then record_shortcut_link and
 * uninstaller_shortcut_link build each link's file, target, arguments and working directory.
 */
#include "engine/shortcut_placement.h"

#include "engine/engine_texts.h"
#include "package/uninstall_key_texts.h"
#include "platform/text_paths.h"

std::optional<Text> chosen_location(const Text& piece, const ShortcutFolders& folders,
                                    const ShortcutChoices& choices) {
  Text location = strip_trailing_backslash(piece);
  // A link named "\name.lnk" would land in the root of whatever drive is current.
  if (location.empty()) return std::nullopt;
  // Example: the piece "C:\Users\a\Desktop\" loses its one trailing backslash and equals the
  // desktop folder, so with the desktop box unticked nothing is returned; a folder outside the
  // three passes whatever the boxes say.
  if (location == folders.desktop && !choices.desktop) return std::nullopt;
  if (location == folders.start_menu && !choices.start_menu) return std::nullopt;
  if (location == folders.quick_launch && !choices.quick_launch) return std::nullopt;
  return location;
}

ShortcutLink record_shortcut_link(const ShortcutRecord& record, const Text& location, const Text& install_path) {
  const Text target = install_path + "\\" + record.file;
  return {location + "\\" + record.name + shortcut_file_suffix, target, record.arguments,
          get_parent_directory(target)};
}

ShortcutLink uninstaller_shortcut_link(const Text& start_menu_folder, const Text& product_name,
                                       const Text& install_path) {
  return {start_menu_folder + "\\" + product_name + uninstaller_shortcut_suffix,
          install_path + uninstaller_file_suffix, Text(), install_path};
}
