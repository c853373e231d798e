#pragma once
// The first section of uninst.ini, [墨砾软件卸载配置], as the keys to write.
#include <vector>

#include "engine/setting_pair.h"
#include "package/install_settings.h"
#include "package/shortcut_records.h"

// 快捷方式n of a record: for each location, without one trailing backslash, then "\",
// the name and ".lnk，"; empty without locations.
Text shortcut_uninstall_value(const ShortcutRecord& record);

// 软件名称, 软件版本, 卸载路径, 快捷方式个数, then 快捷方式n for each record with the
// remove flag, n its 1-based place in the list.
SettingPairs uninstall_record_settings(const InstallSettings& settings, const Text& install_dir,
                                       const std::vector<ShortcutRecord>& shortcuts);
