#pragma once
// The shortcuts the package wants created, from section 新建快捷方式参数 of data.ini.
#include <vector>

#include "package/setting_reader.h"

struct ShortcutRecord {
  Text name;       // without ".lnk"
  Text file;       // relative to the install directory
  Text arguments;
  Text locations;  // folders joined by "，"
  bool remove_at_uninstall = false;
};

// One record per entry of the count, entries without keys included (empty and false),
// except those whose name could name a file elsewhere (is_shortcut_name): left out.
std::vector<ShortcutRecord> read_shortcut_records(const SettingReader& read_setting);

// The process-wide list, filled once at start-up: a view into the bound PackageState.
std::vector<ShortcutRecord>& shortcut_records();
