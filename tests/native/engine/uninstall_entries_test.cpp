// The removal's rules over the uninstall record's texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/uninstall_entries.h"
#include "package/named_section.h"

namespace uninstall_entries_test {

const std::string comma = "\xa3\xac";  // ，
const std::string zhen = "\xd5\xe6";   // 真

TEST(UninstallEntries, PercentIsTheTruncatedDoubleQuotient) {
  EXPECT_EQ(removal_percent(1, 3), 33);
  EXPECT_EQ(removal_percent(2, 3), 66);
  EXPECT_EQ(removal_percent(3, 3), 100);
  // With 100 files, three quotients fall just below k in double precision.
  for (int k = 1; k <= 100; ++k) {
    const int expected = k == 29 ? 28 : k == 57 ? 56 : k == 58 ? 57 : k;
    EXPECT_EQ(removal_percent(k, 100), expected) << "file " << k << " of 100";
  }
  EXPECT_EQ(removal_percent(0, 0), 0);
}

TEST(UninstallEntries, RegistryLinesMatchRootNamesAtTheirStart) {
  const std::pair<const char*, int> cases[] = {
      {"HKEY_CLASSES_ROOT\\.x\\v", 1},
      {"HKEY_CURRENT_CONFIG\\A\\v", 2},
      {"HKEY_CURRENT_USER\\Software\\A\\v", 3},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\V", 4},
      {"HKEY_USERS\\.DEFAULT\\A\\v", 5},
      {"HKLM\\SOFTWARE\\A\\V", 0},                 // abbreviated
      {"hkey_local_machine\\SOFTWARE\\A\\V", 0},   // lower case
      {" HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\V", 0},  // not at position 1
      {"", 0},
  };
  for (const auto& [line, root] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(registry_line_root(line), root);
  }
  EXPECT_EQ(registry_line_path("HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\V"), "SOFTWARE\\A\\V");
  EXPECT_EQ(registry_line_path("HKEY_USERS"), "");
}

TEST(UninstallEntries, ShortcutValuesSplitAtTheFullWidthComma) {
  const std::string value = "C:\\a\\App.lnk" + comma + "C:\\b\\App.lnk" + comma;
  EXPECT_EQ(split_shortcut_value(value), (TextArray{"C:\\a\\App.lnk", "C:\\b\\App.lnk"}));  // no empty third
  EXPECT_EQ(split_shortcut_value("C:\\a\\App.lnk"), (TextArray{"C:\\a\\App.lnk"}));
  EXPECT_TRUE(split_shortcut_value("").empty());
}

TEST(UninstallEntries, RecordSectionLines) {
  Bytes record = to_bytes("[x]\r\n");
  record = append_named_section(record, to_bytes("A"), to_bytes("C:\\d\\a.txt\r\nC:\\d\\uninst.ini\r\nC:\\d\\uninst.exe"));
  EXPECT_EQ(record_section_lines(record, "A"), (TextArray{"C:\\d\\a.txt", "C:\\d\\uninst.ini", "C:\\d\\uninst.exe"}));
  EXPECT_TRUE(record_section_lines(record, "B").empty());
  EXPECT_TRUE(record_section_lines({}, "A").empty());
}

TEST(UninstallEntries, RecordSectionLinesOfALargeProduct) {
  // 100,000 installed files with long Chinese paths, as the install writes the list.
  const std::string folder = "C:\\Program Files\\\xb2\xfa\xc6\xb7\\";  // 产品
  TextArray files;
  Text list;
  for (int i = 0; i < 100000; ++i) {
    Text path = folder;
    for (int depth = 0; depth < 8; ++depth) path += "\xce\xc4\xb5\xb5\xc4\xbf\xc2\xbc\\";  // 文档目录
    path += std::to_string(i);
    path += ".txt";
    list += path + "\r\n";
    files.push_back(std::move(path));
  }
  list += folder + "uninst.ini\r\n" + folder + "uninst.exe";
  files.push_back(folder + "uninst.ini");
  files.push_back(folder + "uninst.exe");
  const Bytes ini = to_bytes("[\xc4\xab]\r\nk=v\r\n");
  Bytes record;
  write_named_section(ini, to_bytes("LIST"), to_bytes(list), record);
  ASSERT_GT(record.size(), 8u << 20);
  EXPECT_EQ(record_section_lines(record, "LIST"), files);
  // Written again over the same record (a reinstall): replaced where it stands.
  Bytes again;
  EXPECT_TRUE(write_named_section(record, to_bytes("LIST"), to_bytes(list), again));
  EXPECT_EQ(again, record);
}

TEST(UninstallEntries, UninstallCommandTexts) {
  // An external command runs as written, so it splits into program and arguments as an
  // after-extraction command does.
  EXPECT_EQ(uninstall_command_text(zhen, "C:\\t\\x.exe /q", "C:\\App"), "C:\\t\\x.exe /q");
  EXPECT_EQ(uninstall_command_text(zhen, "regsvr32.exe /u /s x.dll", "C:\\App"), "regsvr32.exe /u /s x.dll");
  EXPECT_EQ(uninstall_command_text("", "x.exe", "C:\\App"), "\"C:\\App\"\\x.exe");
  EXPECT_EQ(uninstall_command_text("\xbc\xd9", "x.exe", "C:\\App"), "\"C:\\App\"\\x.exe");  // 假
  EXPECT_EQ(uninstall_command_text(zhen, "", "C:\\App"), "");
  EXPECT_EQ(uninstall_command_text("", " ", "C:\\App"), "");
}

}  // namespace
