// The checks that keep the removal inside what the install wrote, whatever uninst.ini says.
#include <gtest/gtest.h>

#include "engine/removal_checks.h"

namespace removal_checks_test {

struct InsideCase {
  const char* path;
  const char* directory;
  bool inside;
};

const InsideCase inside_cases[] = {
    {"C:\\Program Files\\App\\a.txt", "C:\\Program Files\\App", true},
    {"C:\\Program Files\\App\\sub\\b.dll", "C:\\Program Files\\App", true},
    {"c:\\program files\\APP\\a.txt", "C:\\Program Files\\App", true},  // letters folded
    {"C:/Program Files/App/a.txt", "C:\\Program Files\\App\\", true},  // "/" and a trailing "\"
    {"C:\\Program Files\\App\\\\.\\a.txt", "C:\\Program Files\\App", true},
    {"C:\\Program Files\\App.\\a.txt", "C:\\Program Files\\App", true},  // Windows drops the dot
    {"\\\\server\\share\\App\\a.txt", "\\\\server\\share\\App", true},
    {"C:\\Program Files\\App", "C:\\Program Files\\App", false},  // the directory itself
    {"C:\\Program Files\\App2\\a.txt", "C:\\Program Files\\App", false},  // a sibling's prefix
    {"C:\\Windows\\system32\\kernel32.dll", "C:\\Program Files\\App", false},
    {"C:\\Program Files\\App\\..\\Other\\a.txt", "C:\\Program Files\\App", false},
    {"C:\\Program Files\\App\\sub\\..\\a.txt", "C:\\Program Files\\App", false},  // ".." refused
    {"C:\\Program Files\\App\\...\\a.txt", "C:\\Program Files\\App", false},
    {"C:\\Program Files\\App\\a.txt:stream", "C:\\Program Files\\App", false},
    {"D:\\Program Files\\App\\a.txt", "C:\\Program Files\\App", false},
    {"a.txt", "C:\\Program Files\\App", false},  // relative
    {"\\Program Files\\App\\a.txt", "C:\\Program Files\\App", false},  // no drive
    {"\\\\?\\C:\\Program Files\\App\\a.txt", "C:\\Program Files\\App", false},
    {"C:\\Program Files\\App\\a.txt", "Program Files\\App", false},  // relative directory
    {"C:\\Program Files\\App\\a.txt", "", false},
    {"", "C:\\Program Files\\App", false},
    {"C:\\a.txt", "C:\\", true},  // a drive root holds everything on its drive
    {"D:\\a.txt", "D:", true},     // as an install directory reads once stripped
    {"d:\\sub\\b.txt", "D:", true},
    {"D:a.txt", "D:", false},        // relative to the drive's current directory
    {"D:", "D:", false},
    {"E:\\a.txt", "D:", false},
    // 赂 (C2 5C): its trail byte is no separator, so "赂\x" is one component.
    {"C:\\App\\\xc2\x5cx", "C:\\App\\\xc2", false},
    {"C:\\App\\\xc2\x5c\\x", "C:\\App\\\xc2\x5c", true},
};

TEST(RemovalChecks, PathsInsideTheInstallDirectory) {
  for (const InsideCase& c : inside_cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.directory);
    EXPECT_EQ(lies_inside_directory(c.path, c.directory), c.inside);
  }
}

TEST(RemovalChecks, SameFullPaths) {
  EXPECT_TRUE(same_full_path("C:\\Program Files\\App\\uninst.exe", "c:\\program files\\app\\UNINST.EXE"));
  EXPECT_TRUE(same_full_path("C:\\App\\.\\uninst.exe", "C:/App/uninst.exe"));
  EXPECT_TRUE(same_full_path("D:\\uninst.exe", "D:\\uninst.exe"));
  EXPECT_FALSE(same_full_path("C:\\App\\uninst.exe", "C:\\App2\\uninst.exe"));
  EXPECT_FALSE(same_full_path("C:\\App\\sub\\..\\uninst.exe", "C:\\App\\uninst.exe"));  // ".." refused
  EXPECT_FALSE(same_full_path("", ""));
  EXPECT_FALSE(same_full_path("uninst.exe", "uninst.exe"));  // relative
}

TEST(RemovalChecks, PlainFileNames) {
  const std::pair<const char*, bool> cases[] = {
      {"App", true},
      {"\xd4\xc0\xd6\xdb \xca\xbe\xc0\xfd 2.0", true},  // 岚舟 示例 2.0
      {"\xc2\x5c", true},                                  // 赂: its trail byte is 0x5C
      {"", false},
      {"..\\..", false},
      {"..", false},
      {"a..b", false},
      {"a\\b", false},
      {"a/b", false},
      {"C:", false},
      {"a*", false},
      {"a?", false},
      {"a\"b", false},
      {"a<b", false},
      {"a|b", false},
      {"a\tb", false},
      {"App.", false},
      {"App ", false},
      {"CON", false},
      {"nul.txt", false},
      {"com1", false},
      {"LPT9.exe", false},
      {"CONSOLE", true},
      {"COM", true},
      {"a\xc2", false},  // a lead byte with nothing behind it
  };
  for (const auto& [name, plain] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(is_plain_file_name(name), plain);
  }
}

TEST(RemovalChecks, ShortcutPaths) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\Users\\me\\Desktop\\App.lnk", true}, {"C:\\a\\App.LNK", true},     {"C:\\a\\App.lnk.exe", false},
      {"C:\\Windows\\win.ini", false},          {".lnk", false},               {"", false},
      {"C:\\a\\Applnk", false},
  };
  for (const auto& [path, shortcut] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(is_shortcut_file_path(path), shortcut);
  }
}

TEST(RemovalChecks, SingleKeyNames) {
  EXPECT_TRUE(is_single_key_name("App"));
  EXPECT_TRUE(is_single_key_name("..\xc2\x5c"));  // the trail byte of 赂 is no backslash
  EXPECT_FALSE(is_single_key_name(""));
  EXPECT_FALSE(is_single_key_name("A\\B"));
}

}  // namespace
