/*
 * Tests record_extract_progress, which returns the percent of each report, adds a name to the
 * installed-file log unless it equals the last logged name, and keeps a status line of the extract
 * word and the name with the install directory removed. FreshState gives each test its own package
 * and engine state, and SetUp sets the install path. extract_status_text is then tested on its own
 * for byte-exact prefix removal that never splits a double-byte character.
 */
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/extract_progress.h"
#include "package/package_state.h"
#include "support/fresh_state.h"

namespace extract_progress_test {

const Text extract_word = "\xb3\xe9\xc8\xa1: ";  // 抽取: 
const Text install_dir = "C:\\Program Files\\\xb2\xe2\xca\xd4";  // C:\Program Files\测试

class RecordExtractProgressTest : public ::testing::Test {
 protected:
  // The status checks below expect this directory and its backslash removed from each name.
  void SetUp() override { install_settings().install_path = install_dir; }
  FreshState<PackageState> package;
  FreshState<EngineState> engine;
};

struct Report {
  Text name;
  std::int32_t percent;
};

TEST_F(RecordExtractProgressTest, AHundredThousandFilesWithLongPathsAreEachLoggedOnce) {
  // Several reports per file, as a large file gets, with a long Chinese path each.
  Text expected;
  Text folder = install_dir;
  for (int depth = 0; depth < 10; ++depth) folder += "\\\xce\xc4\xbc\xfe\xbc\xd0\xc4\xbf\xc2\xbc";  // 文件夹目录
  // 100000 distinct names, each reported three times in a row, must give exactly one log line
  // each.
  for (int i = 0; i < 100000; ++i) {
    Text name = folder + "\\";
    name += std::to_string(i);
    for (int report = 0; report < 3; ++report) record_extract_progress(name, i / 1000);
    expected += name + "\r\n";
  }
  EXPECT_EQ(installed_file_log().log_text, expected);
}

TEST_F(RecordExtractProgressTest, LogsEachFileOnceInReportOrderAndTakesEveryPercent) {
  const Report reports[] = {
      {install_dir + "\\a.txt", 0},  {install_dir + "\\a.txt", 10},  // repeats: logged once
      {"", 20},                                                      // no name: only the percent
      {install_dir + "\\bin\\b.dll", 30}, {install_dir + "\\a.txt", 60},  // a name seen before, not last
      {"", 100},
  };
  for (const Report& r : reports) EXPECT_EQ(record_extract_progress(r.name, r.percent), r.percent);

  // a.txt is logged twice because b.dll was logged between its reports; only a repeat of the last
  // logged name is skipped.
  EXPECT_EQ(installed_file_log().log_text, install_dir + "\\a.txt\r\n" + install_dir + "\\bin\\b.dll\r\n" +
                                               install_dir + "\\a.txt\r\n");
  EXPECT_EQ(installed_file_log().last_logged_name, install_dir + "\\a.txt");
  EXPECT_EQ(extract_progress().percent, 100);
  // The nameless last report changes the percent only, so the status still names a.txt.
  EXPECT_EQ(extract_progress().status_text, extract_word + "a.txt");
}

TEST_F(RecordExtractProgressTest, LogsTheVeryFirstReport) {
  record_extract_progress(install_dir + "\\first.txt", 0);
  EXPECT_EQ(installed_file_log().log_text, install_dir + "\\first.txt\r\n");
  EXPECT_EQ(extract_progress().status_text, extract_word + "first.txt");
}

TEST_F(RecordExtractProgressTest, ReportsWithoutANameLogNothing) {
  record_extract_progress("", 40);
  record_extract_progress("", 100);
  EXPECT_EQ(installed_file_log().log_text, "");
  // A nameless report never sets the last logged name.
  EXPECT_FALSE(installed_file_log().last_logged_name.has_value());
  EXPECT_EQ(extract_progress().status_text, "");
  EXPECT_EQ(extract_progress().percent, 100);
}

struct StatusCase {
  Text name;
  Text install_path;
  Text status;
};

TEST(ExtractStatusText, DropsTheFirstInstallDirectoryPrefixOnCharacterBoundaries) {
  // 表 is B1 ED, 丁 is B6 A1; "\xed\\" would match a byte scan that splits 表.
  const StatusCase cases[] = {
      {"D:\\Apps\\Tool\\bin\\tool.dll", "D:\\Apps\\Tool", extract_word + "bin\\tool.dll"},
      {"E:\\other\\x.txt", "D:\\Apps", extract_word + "E:\\other\\x.txt"},       // elsewhere: whole
      {"D:\\Apps\\x.txt", "d:\\apps", extract_word + "D:\\Apps\\x.txt"},        // byte-exact
      {"D:\\AppsX\\x.txt", "D:\\Apps", extract_word + "D:\\AppsX\\x.txt"},       // the "\" belongs to it
      {"D:\\Apps\\D:\\Apps\\x", "D:\\Apps", extract_word + "D:\\Apps\\x"},       // the first only
      {"C:\\\xb1\xed\\\xb6\xa1.txt", "C:\\\xb1\xed", extract_word + "\xb6\xa1.txt"},  // C:\表\丁.txt
      {"C:\\\xb1\xed\\a", "\xed", extract_word + "C:\\\xb1\xed\\a"},           // no split of 表
      {"C:\\dir\\\xb2\xe2.txt", "C:\\dir", extract_word + "\xb2\xe2.txt"},
  };
  // Removal takes the directory and the backslash after it, e.g. D:\Apps\Tool\bin\tool.dll leaves
  // bin\tool.dll.
  for (const StatusCase& c : cases) EXPECT_EQ(extract_status_text(c.name, c.install_path), c.status) << c.name;
}

}  // namespace
