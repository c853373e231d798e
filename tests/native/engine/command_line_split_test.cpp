#include <gtest/gtest.h>

#include "engine/command_line_split.h"

namespace command_line_split_test {

struct SplitCase {
  const char* command;
  CommandRoad road;
  const char* program;
  const char* arguments;
  const char* file;
};

// The forms the callers build, and the roads they take.
const SplitCase split_cases[] = {
    // The internal form: install directory in quotes, with a blank of its own.
    {"\"C:\\Program Files\\App\"\\tool.exe -a \"x y\"", CommandRoad::executable,
     "\"C:\\Program Files\\App\"\\tool.exe", "-a \"x y\"", "C:\\Program Files\\App\\tool.exe"},
    {"\"C:\\Program Files\\App\"\\tool.exe", CommandRoad::executable, "\"C:\\Program Files\\App\"\\tool.exe", "",
     "C:\\Program Files\\App\\tool.exe"},
    {"C:\\App\\tool.exe /q", CommandRoad::executable, "C:\\App\\tool.exe", "/q", "C:\\App\\tool.exe"},
    {"\"C:\\App\\tool.exe\" /q", CommandRoad::executable, "\"C:\\App\\tool.exe\"", "/q", "C:\\App\\tool.exe"},
    // An unquoted blank of the path ends the program part.
    {"C:\\My App\\tool.exe /q", CommandRoad::shell_open, "C:\\My", "App\\tool.exe /q", "C:\\My"},
    // Arguments inside the quotes become part of the file name.
    {"\"C:\\App\\tool.exe /q\"", CommandRoad::shell_open, "\"C:\\App\\tool.exe /q\"", "", "C:\\App\\tool.exe /q"},
    {"C:\\App\\setup.bat a b", CommandRoad::shell_open, "C:\\App\\setup.bat", "a b", "C:\\App\\setup.bat"},
    {"\"D:\\\xd3\xa6\xd3\xc3\"\\run.bat", CommandRoad::shell_open, "\"D:\\\xd3\xa6\xd3\xc3\"\\run.bat", "",
     "D:\\\xd3\xa6\xd3\xc3\\run.bat"},  // D:\应用\run.bat
    // Only exactly "exe" counts.
    {"C:\\App\\TOOL.EXE", CommandRoad::shell_open, "C:\\App\\TOOL.EXE", "", "C:\\App\\TOOL.EXE"},
    {"C:\\App\\tool.Exe", CommandRoad::shell_open, "C:\\App\\tool.Exe", "", "C:\\App\\tool.Exe"},
    {"C:\\App\\readme.txt", CommandRoad::shell_open, "C:\\App\\readme.txt", "", "C:\\App\\readme.txt"},
    // No drive letter: the whole text, quotes and all, for the system to find.
    {"notepad.exe \"a b.txt\"", CommandRoad::run_program, "notepad.exe", "\"a b.txt\"", "notepad.exe"},
    {"\\\\server\\share\\tool.exe", CommandRoad::run_program, "\\\\server\\share\\tool.exe", "",
     "\\\\server\\share\\tool.exe"},
    {"", CommandRoad::run_program, "", "", ""},
    // A quote that is never closed leaves the first blank as the split.
    {"\"C:\\A B\\x.exe", CommandRoad::shell_open, "\"C:\\A", "B\\x.exe", "C:\\A"},
    // A file named after the whole program part, without a dot: exe as the whole name.
    {"C:exe", CommandRoad::shell_open, "C:exe", "", "C:exe"},
};

TEST(CommandLineSplit, EachFormTakesItsRoad) {
  for (const SplitCase& c : split_cases) {
    SCOPED_TRACE(c.command);
    const CommandPlan plan = plan_command_line(c.command);
    EXPECT_EQ(plan.road, c.road);
    EXPECT_EQ(plan.program, c.program);
    EXPECT_EQ(plan.arguments, c.arguments);
    EXPECT_EQ(plan.file, c.file);
  }
}

TEST(CommandLineSplit, ATrailByteIsNoBlankOrQuote) {
  // 中赂: the trail byte of 赂 is 5C, which must not end the folder part.
  const std::string with_trail = "C:\\\xd6\xd0\xc2\x5c.exe a";
  const CommandPlan plan = plan_command_line(with_trail);
  EXPECT_EQ(plan.road, CommandRoad::executable);
  EXPECT_EQ(plan.arguments, "a");
}

}  // namespace
