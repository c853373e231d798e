/*
 * Checks how shortcut records become the uninstall record's setting pairs.
 * shortcut_uninstall_value turns one record's full-width-comma-separated locations into a value of
 * link paths. uninstall_record_settings lists, in a fixed order, the product name, the version,
 * the folder, a shortcut count and one value for each flagged shortcut.
 */
#include <gtest/gtest.h>

#include "engine/uninstall_record_entries.h"

namespace uninstall_record_entries_test {

const Text comma = "\xa3\xac";  // ，
const Text lnk_comma = ".lnk" + comma;

// Builds a ShortcutRecord from its three fields, so each case states only the name, the locations
// and the removal flag.
ShortcutRecord record(const Text& name, const Text& locations, bool remove) {
  ShortcutRecord r;
  r.name = name;
  r.locations = locations;
  r.remove_at_uninstall = remove;
  return r;
}

TEST(UninstallRecordEntries, ShortcutValuePerLocation) {
  struct Case {
    Text locations;
    Text expected;
  };
  const Case cases[] = {
      {"D:\\a" + comma + "D:\\b\\", "D:\\a\\App" + lnk_comma + "D:\\b\\App" + lnk_comma},
      {"C:\\\xd7\xc0\xc3\xe6", "C:\\\xd7\xc0\xc3\xe6\\App" + lnk_comma},  // 桌面
      {"D:\\a" + comma, "D:\\a\\App" + lnk_comma},  // no trailing empty piece
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locations);
    EXPECT_EQ(shortcut_uninstall_value(record("App", c.locations, true)), c.expected);
  }
}

TEST(UninstallRecordEntries, RecordSectionKeysInOrder) {
  InstallSettings settings;
  settings.product_name = "\xb2\xfa\xc6\xb7";  // 产品
  settings.version = "1.2";
  const std::vector<ShortcutRecord> shortcuts{record("A", "D:\\x", false), record("B", "D:\\y", true),
                                              record("C", "", true)};
  // The count holds all three records. Only B and C carry the removal flag, and they get keys
  // numbered by their 1-based place in the list (2 and 3). C has no locations, so its value is
  // empty.
  const SettingPairs expected{
      {"\xc8\xed\xbc\xfe\xc3\xfb\xb3\xc6", "\xb2\xfa\xc6\xb7"},
      {"\xc8\xed\xbc\xfe\xb0\xe6\xb1\xbe", "1.2"},
      {"\xd0\xb6\xd4\xd8\xc2\xb7\xbe\xb6", "D:\\Dir"},
      {"\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd\xb8\xf6\xca\xfd", "3"},  // records without the flag count
      {"\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd" "2", "D:\\y\\B" + lnk_comma},
      {"\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd" "3", ""},
  };
  EXPECT_EQ(uninstall_record_settings(settings, "D:\\Dir", shortcuts), expected);
}

TEST(UninstallRecordEntries, EmptyShortcutListCountsZero) {
  // With no shortcuts, only the three fixed pairs and the count remain: four pairs, ending with a
  // count of 0.
  const SettingPairs pairs = uninstall_record_settings({}, "D:\\Dir", {});
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs.back().value, "0");
}

}  // namespace
