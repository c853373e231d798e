// The uninstaller's relaunch line: the copy must receive exactly three arguments.
#include <gtest/gtest.h>

#include "engine/relaunch_command.h"

namespace relaunch_command_test {

TEST(RelaunchCommand, PlainPathsAreOnlyQuoted) {
  EXPECT_EQ(relaunch_command_line("C:\\Temp\\My App.exe", "C:\\Program Files\\My App", "C:\\Program Files\\My App"),
            "\"C:\\Temp\\My App.exe\" \"C:\\Program Files\\My App\" \"C:\\Program Files\\My App\" \xd0\xb6\xd4\xd8");
  EXPECT_EQ(relaunch_command_line("C:\\T\\.exe", "", "C:\\D"), "\"C:\\T\\.exe\" \"\" \"C:\\D\" \xd0\xb6\xd4\xd8");
}

TEST(RelaunchCommand, QuotesAndTrailingBackslashesStayInsideTheirArgument) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\App", "\"C:\\App\""},
      {"C:\\App\\", "\"C:\\App\\\\\""},             // the closing quote is not escaped
      {"x\" \"C:\\Windows", "\"x\\\" \\\"C:\\Windows\""},  // no way to smuggle in a second argument
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"a\\b", "\"a\\b\""},                        // backslashes before other characters stay single
      {"\xc2\x5c", "\"\xc2\x5c\""},                // 赂's trail byte is no backslash
  };
  for (const auto& [argument, quoted] : cases) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(quote_argument(argument), quoted);
  }
}

TEST(RelaunchCommand, CopyNameFallsBackForNamesThatAreNoFileName) {
  EXPECT_EQ(relaunch_copy_name("My App"), "My App.exe");
  EXPECT_EQ(relaunch_copy_name("..\\..\\evil"), "uninstaller.exe");
  EXPECT_EQ(relaunch_copy_name("C:\\x"), "uninstaller.exe");
  EXPECT_EQ(relaunch_copy_name(""), "uninstaller.exe");
}

}  // namespace
