// Which program a command line names, and where a bare name may be looked for.
#include <gtest/gtest.h>

#include "platform/program_search.h"

namespace program_search_test {

TEST(ProgramSearch, TheProgramPartIsQuotedOrEndsAtTheFirstBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"regsvr32.exe /u /s x.dll", "regsvr32.exe"},
      {"\"C:\\Program Files\\A\\a.exe\" -x", "C:\\Program Files\\A\\a.exe"},
      {"\"unclosed name", "unclosed name"},
      {"cmd\t/c", "cmd"},
      {"notepad", "notepad"},
      {"", ""},
  };
  for (const auto& [line, program] : cases) EXPECT_EQ(command_line_program(line), program) << line;
}

TEST(ProgramSearch, FullPathsAreDriveOrNetworkPaths) {
  for (const char* full : {"C:\\a.exe", "c:/a.exe", "\\\\server\\share\\a.exe", "\\\\?\\C:\\a.exe"})
    EXPECT_TRUE(is_full_program_path(full)) << full;
  for (const char* relative : {"a.exe", "C:a.exe", "\\a.exe", "bin\\a.exe", "..\\a.exe", "\\\\\\a", "C:", ""})
    EXPECT_FALSE(is_full_program_path(relative)) << relative;
}

TEST(ProgramSearch, OnlyBareNamesAreSearchedAndGetTheirExtension) {
  EXPECT_EQ(program_search_name("regsvr32"), "regsvr32.exe");
  EXPECT_EQ(program_search_name("cmd.exe"), "cmd.exe");
  EXPECT_EQ(program_search_name("setup.bat"), "setup.bat");
  EXPECT_EQ(program_search_name("tool."), "tool.");
  // 程序 in GBK: a bare Chinese name.
  EXPECT_EQ(program_search_name("\xb3\xcc\xd0\xf2"), "\xb3\xcc\xd0\xf2.exe");
  // A character whose trail byte is a backslash's (B0 5C) is no folder part.
  EXPECT_EQ(program_search_name("\xb0\x5c"), "\xb0\x5c.exe");
  for (const char* relative : {"bin\\tool.exe", ".\\cmd.exe", "..\\cmd.exe", "C:cmd.exe", "sub/cmd.exe", ""})
    EXPECT_EQ(program_search_name(relative), "") << relative;
}

TEST(ProgramSearch, FoldersAreSystemWindowsThenTheFullPathsOfPath) {
  EXPECT_EQ(program_search_folders("C:\\windows\\system32\\", "C:\\windows\\",
                                   "C:\\Tools;.;;bin;\"D:\\Quoted Folder\";C:;C:\\;\\\\srv\\share\\;\\rooted"),
            (TextArray{"C:\\windows\\system32", "C:\\windows", "C:\\Tools", "D:\\Quoted Folder", "C:",
                       "\\\\srv\\share"}));
  // Without system folders (the system gave none) only PATH remains.
  EXPECT_EQ(program_search_folders("", "", "E:\\x"), (TextArray{"E:\\x"}));
  EXPECT_TRUE(program_search_folders("", "", "").empty());
}

}  // namespace
