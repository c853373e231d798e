#include <gtest/gtest.h>

#include "package/path_checks.h"

namespace path_checks_test {

// GBK has characters whose trail byte is 5C, a backslash that is no separator.
const Text trail_backslash = "\x81\x5c";
const Text chinese = "\xd6\xd0\xce\xc4";  // 中文

TEST(PathChecks, WholeGbk) {
  EXPECT_TRUE(is_whole_gbk(""));
  EXPECT_TRUE(is_whole_gbk("C:\\" + chinese));
  EXPECT_TRUE(is_whole_gbk(trail_backslash));
  EXPECT_FALSE(is_whole_gbk("C:\\a\x81"));       // a lead byte left alone at the end
  EXPECT_FALSE(is_whole_gbk("C:\\\xd6\x7f"));    // 7F is no trail byte
  EXPECT_FALSE(is_whole_gbk("C:\\\xd6\x20x"));   // nor is a blank
}

TEST(PathChecks, InstallDirectories) {
  struct Case {
    Text path;
    bool accepted;
  };
  const Case cases[] = {
      {"C:\\Program Files\\" + chinese, true},
      {"d:\\Apps\\Tool", true},
      {"D:", true},                          // a drive's root, once its backslash is stripped
      {"D:\\", true},                        // two backslashes less one
      {"C:\\a\\\\b", true},
      {"C:\\a/b", true},
      {"C:\\" + trail_backslash, true},      // 0x5C as a trail byte ends no component
      {"C:\\a\\...\\b", false},                 // Windows reads a run of dots as no folder
      {"C:\\a\x81", false},                  // a double-byte character cut by the strip
      {"C:\\Program Files\\E2E\xd5", false},
      {"Program Files\\E2E", false},         // relative: it would land beside the program
      {"E2E", false},
      {"\\Program Files", false},            // the root of whatever drive is current
      {"C:Program Files", false},            // relative to drive C's current directory
      {"\\\\server\\share\\app", false},
      {"\\\\?\\C:\\app", false},
      {"\\\\.\\C:\\app", false},
      {"C:\\a\\..\\..\\Windows", false},
      {"C:\\a\\.", false},
      {"C:\\.\\a", false},
      {"1:\\a", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_install_directory(c.path), c.accepted) << c.path;
}

TEST(PathChecks, ShortcutNames) {
  struct Case {
    Text name;
    bool plain;
  };
  const Case cases[] = {
      {"App", true},
      {"Editor 2.0", true},
      {chinese + " " + chinese, true},
      {trail_backslash, true},
      {"...", true},
      {"", true},                       // ".lnk" alone, in the location itself
      {"..\\..\\..\\..\\evil", false},
      {"sub\\App", false},
      {"sub/App", false},
      {"C:evil", false},
      {"App:stream", false},
      {"..", false},
      {".", false},
      {"App\x81", false},
      {"CON", false},
      {"nul.txt", false},
      {"com1", false},
      {"COM10", true},
      {"a*b", false},
      {"a\tb", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_shortcut_name(c.name), c.plain) << c.name;
}

}  // namespace
