/*
 * Checks how an after-extract command is built from an external flag, a command and the install
 * directory, when an entry counts as empty, and how a run-command list becomes numbered setting
 * pairs after a count key. The keys and flag words are fixed GBK byte strings, so the tables break
 * on any change to them.
 */
#include <gtest/gtest.h>

#include "engine/command_list_entries.h"

namespace command_list_entries_test {

const Text yes = "\xd5\xe6";  // 真
const Text no = "\xbc\xd9";   // 假

// Only the exact yes word gives the bare command; the no word, an empty flag and "1" all get the
// quoted install directory and a backslash in front.
TEST(CommandListEntries, InternalFormUnlessExternalIsTrue) {
  struct Case {
    Text external;
    const char* expected;
  };
  const Case cases[] = {
      {yes, "run.exe a"},
      {no, "\"C:\\My App\"\\run.exe a"},
      {"", "\"C:\\My App\"\\run.exe a"},
      {"1", "\"C:\\My App\"\\run.exe a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.external);
    EXPECT_EQ(after_extract_command_text(c.external, "run.exe a", "C:\\My App"), c.expected);
  }
}

TEST(CommandListEntries, AnEmptyEntryGivesNoCommand) {
  for (const Text& command : {Text(), Text("   ")}) {
    EXPECT_TRUE(is_empty_command(command));
    EXPECT_EQ(after_extract_command_text(yes, command, "C:\\My App"), "");
    EXPECT_EQ(after_extract_command_text(no, command, "C:\\My App"), "") << "it would open the install directory";
  }
  EXPECT_FALSE(is_empty_command(" x"));
}

TEST(CommandListEntries, UninstallListKeysInOrder) {
  RunCommandList list;
  list.external = {yes, ""};
  list.commands = {"C:\\x.exe /u", "clean.bat"};
  list.hide_window = {true, false};
  list.wait_for_exit = {false, true};
  const Text n = "\xd3\xfb\xd4\xcb\xd0\xd0\xb5\xc4\xb4\xce\xca\xfd";  // 欲运行的次数
  const Text external = "\xca\xc7\xb7\xf1\xcd\xe2\xb2\xbf\xd4\xcb\xd0\xd0";
  const Text command = "\xb2\xce\xca\xfd\xd4\xcb\xd0\xd0\xce\xc4\xbc\xfe\xc3\xfb";
  const Text hide = "\xca\xc7\xb7\xf1\xd2\xfe\xb2\xd8\xb4\xb0\xbf\xda";
  const Text wait = "\xca\xc7\xb7\xf1\xb5\xc8\xb4\xfd\xb7\xb5\xbb\xd8";
  // The count comes first, then four keys per entry with its one-based number appended; booleans
  // become the yes or no word and the external flag is copied as given.
  const SettingPairs expected{
      {n, "2"},
      {external + "1", yes},       {command + "1", "C:\\x.exe /u"}, {hide + "1", yes}, {wait + "1", no},
      {external + "2", ""},        {command + "2", "clean.bat"},    {hide + "2", no},  {wait + "2", yes},
  };
  EXPECT_EQ(uninstall_command_settings(list), expected);
}

TEST(CommandListEntries, EmptyListWritesOnlyTheCount) {
  EXPECT_EQ(uninstall_command_settings({}),
            (SettingPairs{{"\xd3\xfb\xd4\xcb\xd0\xd0\xb5\xc4\xb4\xce\xca\xfd", "0"}}));
}

}  // namespace
