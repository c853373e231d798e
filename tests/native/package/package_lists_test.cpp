/*
 * Checks how data.ini settings become package lists: clamped list counts, the one true word,
 * shortcut records, run-command arrays and finish-page options. Each test writes the INI as GBK
 * text from the fixture's gbk spellings and queries it through data_ini_reader, so every lookup
 * goes through the real profile parser. key appends an entry number to a key prefix, and
 * finish_ini builds the three sections that read_finish_options reads.
 */
#include <gtest/gtest.h>

#include "package/finish_options.h"
#include "package/run_command_list.h"
#include "package/shortcut_records.h"
#include "platform/text_values.h"
#include "settings_reader_fixture.h"

namespace package_lists_test {

// The length is the number at the start of the text: "2x" gives 2, "-1", "abc" and "" give 0, and
// the two-byte full-width digit counts as 2. "999" passes unchanged, while "1000" and anything
// larger give counted_list_limit, overflowing digit runs included.
TEST(CountedListLength, FollowsTextToIntWithinTheLimit) {
  const std::pair<Text, std::int32_t> cases[] = {
      {"3", 3},   {"", 0},     {"abc", 0},  {"-1", 0},    {"2x", 2},
      {" 4", 4},  {"+5", 5},   {"\xa3\xb2", 2},  // ２
      {"999", 999}, {"1000", counted_list_limit}, {"2147483647", counted_list_limit},
      {"99999999999999", counted_list_limit},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(counted_list_length(text), length) << text;
}

// Only the exact bytes of gbk::zhen are true; there is no trimming or case folding, so a blank on
// either side, ASCII spellings and the other GBK words are all false.
TEST(IsTrueText, OnlyZhenIsTrue) {
  EXPECT_TRUE(is_true_text(gbk::zhen));
  const Text falses[] = {gbk::jia, gbk::shi, "", "1", "true", "TRUE", gbk::zhen + " ", " " + gbk::zhen};
  for (const Text& t : falses) EXPECT_FALSE(is_true_text(t)) << t;
}

// Entries are numbered from 1, so key(prefix, 10) is the prefix followed by "10".
Text key(const Text& prefix, int n) { return prefix + std::to_string(n); }

// Count 3 with only entry 1 written still gives three records; a missing key reads as empty text,
// so entries 2 and 3 have empty fields and a false remove flag.
TEST(ShortcutRecords, OnePerCountedEntryWithMissingEntriesEmpty) {
  const Text ini = "[" + gbk::shortcuts + "]\r\n" + gbk::count + "=3\r\n" +
                   key(gbk::shortcut_name, 1) + "=App\r\n" + key(gbk::shortcut_file, 1) + "=bin\\app.exe\r\n" +
                   key(gbk::shortcut_arguments, 1) + "=-x\r\n" + key(gbk::shortcut_locations, 1) + "=a" +
                   gbk::comma + "b\r\n" + key(gbk::shortcut_remove, 1) + "=" + gbk::zhen + "\r\n";
  const auto records = read_shortcut_records(data_ini_reader(ini));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "App");
  EXPECT_EQ(records[0].file, "bin\\app.exe");
  EXPECT_EQ(records[0].arguments, "-x");
  // Locations stay one raw text with its full-width comma and are not split into pieces.
  EXPECT_EQ(records[0].locations, "a" + gbk::comma + "b");
  EXPECT_TRUE(records[0].remove_at_uninstall);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(records[i].name, "");
    EXPECT_EQ(records[i].file, "");
    EXPECT_FALSE(records[i].remove_at_uninstall);
  }
}

// The key for entry 10 ends in "10" and is not mistaken for entry 1's key; records[9] takes its
// values only from the keys ending in 10.
TEST(ShortcutRecords, EntryTenReadsKeysEndingInTen) {
  Text ini = "[" + gbk::shortcuts + "]\r\n" + gbk::count + "=10\r\n" + key(gbk::shortcut_name, 1) + "=one\r\n" +
             key(gbk::shortcut_name, 10) + "=ten\r\n" + key(gbk::shortcut_remove, 10) + "=" + gbk::shi + "\r\n";
  const auto records = read_shortcut_records(data_ini_reader(ini));
  ASSERT_EQ(records.size(), 10u);
  EXPECT_EQ(records[0].name, "one");
  EXPECT_EQ(records[9].name, "ten");
  EXPECT_FALSE(records[9].remove_at_uninstall);  // 是 is no 真
}

TEST(ShortcutRecords, ANameThatIsNoPlainFileNameMakesNoRecord) {
  const Text ini = "[" + gbk::shortcuts + "]\r\n" + gbk::count + "=3\r\n" + key(gbk::shortcut_name, 1) +
                   "=..\\..\\..\\..\\evil\r\n" + key(gbk::shortcut_remove, 1) + "=" + gbk::zhen + "\r\n" +
                   key(gbk::shortcut_name, 2) + "=ok\r\n" + key(gbk::shortcut_name, 3) + "=sub/x\r\n";
  const auto records = read_shortcut_records(data_ini_reader(ini));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "ok");
}

// A count of 2147483647 stops at counted_list_limit records, each of them empty; text with no
// section gives no records.
TEST(ShortcutRecords, AHostileCountStopsAtTheLimit) {
  const Text ini = "[" + gbk::shortcuts + "]\r\n" + gbk::count + "=2147483647\r\n";
  EXPECT_EQ(read_shortcut_records(data_ini_reader(ini)).size(), static_cast<std::size_t>(counted_list_limit));
  EXPECT_TRUE(read_shortcut_records(data_ini_reader("")).empty());
}

// Each entry fills four parallel arrays of the same size. The external value stays raw text (zhen
// or jia), while hide and wait become booleans, and an unset key gives empty text or false. A
// count that does not parse, "abc", leaves the uninstall list empty.
TEST(RunCommandList, ReadsFourArraysAndKeepsTheExternalText) {
  const Text ini = "[" + gbk::after_extract + "]\r\n" + gbk::count + "=2\r\n" + key(gbk::run_external, 1) + "=" +
                   gbk::zhen + "\r\n" + key(gbk::run_command, 1) + "=cmd /c x\r\n" + key(gbk::run_hide, 1) + "=" +
                   gbk::zhen + "\r\n" + key(gbk::run_wait, 2) + "=" + gbk::zhen + "\r\n" + key(gbk::run_external, 2) +
                   "=" + gbk::jia + "\r\n[" + gbk::uninstall_run + "]\r\n" + gbk::count + "=abc\r\n";
  // Both lists come from the same text; only the section name passed in decides which entries are
  // read.
  RunCommandList after, at_uninstall;
  read_run_command_list(data_ini_reader(ini), gbk::after_extract, after);
  read_run_command_list(data_ini_reader(ini), gbk::uninstall_run, at_uninstall);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after.external, (std::vector<Text>{gbk::zhen, gbk::jia}));
  EXPECT_EQ(after.commands, (std::vector<Text>{"cmd /c x", ""}));
  EXPECT_EQ(after.hide_window, (std::vector<bool>{true, false}));
  EXPECT_EQ(after.wait_for_exit, (std::vector<bool>{false, true}));
  EXPECT_EQ(at_uninstall.size(), 0u);
}

// The main section gets a show line only when main_show is non-empty. The file and web sections
// always get show, path or address, and title lines, with "Read" as the file title and an empty
// web title.
Text finish_ini(const Text& main_show, const Text& file, const Text& file_show, const Text& web, const Text& web_show) {
  Text ini = "[" + gbk::main_section + "]\r\n";
  if (!main_show.empty()) ini += gbk::show + "=" + main_show + "\r\n";
  ini += "[" + gbk::file_section + "]\r\n" + gbk::show + "=" + file_show + "\r\n" + gbk::file_path + "=" + file +
         "\r\n" + gbk::option_title + "=Read\r\n";
  ini += "[" + gbk::web_section + "]\r\n" + gbk::show + "=" + web_show + "\r\n" + gbk::web_address + "=" + web +
         "\r\n" + gbk::option_title + "=\r\n";
  return ini;
}

struct FinishCase {
  const char* what;
  Text ini, main_program;
  std::vector<FinishOption> expected;
};

// Options keep the fixed order main program, file, web, so there are at most three. The main
// option needs both a true show and a non-empty main program; its title is the run word plus name
// and version, and the main and file targets are the relative paths placed behind the
// install-location placeholder. The file and web options appear whenever their path or address is
// non-empty, with show giving their flag, so an empty address gives no web option even when show
// is true.
TEST(FinishOptions, ZeroToThreeInTheFixedOrder) {
  const Text main_title = gbk::run_word + "N 1.0";
  const Text main_target = gbk::install_location + "\\bin\\app.exe";
  const Text file_target = gbk::install_location + "\\docs\\a.txt";
  const FinishCase cases[] = {
      {"all three", finish_ini(gbk::zhen, "docs\\a.txt", gbk::zhen, "https://x.example", gbk::zhen), "bin\\app.exe",
       {{main_title, main_target, true}, {"Read", file_target, true}, {"", "https://x.example", true}}},
      {"hidden ones kept", finish_ini(gbk::zhen, "docs\\a.txt", gbk::jia, "https://x.example", ""), "bin\\app.exe",
       {{main_title, main_target, true}, {"Read", file_target, false}, {"", "https://x.example", false}}},
      {"main program without 显示", finish_ini("", "", "", "", ""), "bin\\app.exe", {}},
      {"显示 without main program", finish_ini(gbk::zhen, "", "", "", ""), "", {}},
      {"empty web address gives none whatever 显示 says", finish_ini("", "docs\\a.txt", "", "", gbk::zhen), "x",
       {{"Read", file_target, false}}},
      {"no sections", "", "bin\\app.exe", {}},
  };
  // Product name "N" and version "1.0" make up the expected main title "N 1.0".
  for (const FinishCase& c : cases)
    EXPECT_EQ(read_finish_options(data_ini_reader(c.ini), "N", "1.0", c.main_program), c.expected) << c.what;
}

}  // namespace
