#include "package/shortcut_records.h"

#include "package/data_ini_texts.h"
#include "package/package_state.h"
#include "package/path_checks.h"
#include "platform/text_values.h"

std::vector<ShortcutRecord> read_shortcut_records(const SettingReader& read_setting) {
  const auto setting = [&](const Text& key) { return read_setting(shortcut_section, key); };
  const std::int32_t count = counted_list_length(setting(key_entry_count));
  std::vector<ShortcutRecord> records;
  records.reserve(static_cast<std::size_t>(count));
  for (std::int32_t n = 1; n <= count; ++n) {
    const Text name = setting(numbered_key(key_shortcut_name, n));
    // The name becomes a file in each location; one that could name a file elsewhere
    // ("..\..\evil") makes no shortcut, and so none is listed for removal either.
    if (!is_shortcut_name(name)) continue;
    records.push_back({name, setting(numbered_key(key_shortcut_file, n)), setting(numbered_key(key_shortcut_arguments, n)),
                       setting(numbered_key(key_shortcut_locations, n)),
                       is_true_text(setting(numbered_key(key_shortcut_remove, n)))});
  }
  return records;
}

std::vector<ShortcutRecord>& shortcut_records() { return package_state().shortcut_records; }
