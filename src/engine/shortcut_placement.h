#pragma once
// Where the shortcuts of one install go: the decisions of create_shortcuts that need
// no system, so that their byte-exact comparisons can be checked case by case.
#include <optional>

#include "package/shortcut_records.h"
#include "platform/bytes.h"

// The three folders the shortcut choices govern, each without a trailing "\".
struct ShortcutFolders {
  Text desktop;
  Text start_menu;  // the programs folder followed by the product name
  Text quick_launch;
};

// The ticked state of the three shortcut boxes of page 2.
struct ShortcutChoices {
  bool desktop = false;
  bool start_menu = false;
  bool quick_launch = false;
};

// The folder a piece of a record's locations names, less one trailing "\"; nothing
// when that folder is one of the three whose box is not ticked. The comparison is
// byte for byte, so another letter case is another folder, used whatever the choices.
// An empty piece names no folder at all and is skipped too.
std::optional<Text> chosen_location(const Text& piece, const ShortcutFolders& folders,
                                    const ShortcutChoices& choices);

// One shortcut file to save.
struct ShortcutLink {
  Text link_file;
  Text target;
  Text arguments;
  Text working_directory;
};

// The record's shortcut in location: its name followed by ".lnk" (whatever dots the
// name holds), pointing at the record's file in the install directory and working in
// the folder that holds that file.
ShortcutLink record_shortcut_link(const ShortcutRecord& record, const Text& location, const Text& install_path);

// The uninstaller's shortcut in the product's start-menu folder.
ShortcutLink uninstaller_shortcut_link(const Text& start_menu_folder, const Text& product_name,
                                       const Text& install_path);
