/*
 * Builds the key-value pairs of uninst.ini's head section from the install settings and the
 * package's shortcut records.
 */
#include "engine/uninstall_record_entries.h"

#include <string>

#include "engine/engine_texts.h"
#include "engine/uninstall_record_texts.h"
#include "package/data_ini_texts.h"
#include "platform/text.h"
#include "platform/text_paths.h"

Text shortcut_uninstall_value(const ShortcutRecord& record) {
  Text value;
  for (const Text& location : split_text(record.locations, list_separator))
    value += strip_trailing_backslash(location) + "\\" + record.name + shortcut_file_suffix + list_separator;
  return value;
}

SettingPairs uninstall_record_settings(const InstallSettings& settings, const Text& install_dir,
                                       const std::vector<ShortcutRecord>& shortcuts) {
  SettingPairs pairs{
      {record_key_product_name, settings.product_name},
      {record_key_version, settings.version},
      {record_key_install_dir, install_dir},
      {record_key_shortcut_count, std::to_string(shortcuts.size())},
  };
  for (std::size_t i = 0; i < shortcuts.size(); ++i) {
    // The count covers every record, but only flagged records get a key, so numbers can skip: with
    // records 1 and 3 flagged, only 快捷方式1 and 快捷方式3 are written.
    if (shortcuts[i].remove_at_uninstall)
      pairs.push_back({record_key_shortcut + std::to_string(i + 1), shortcut_uninstall_value(shortcuts[i])});
  }
  return pairs;
}
