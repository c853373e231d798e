// uninst.ini through its one owner: written in the install's steps it holds exactly the
// bytes the profile writer and the named sections give (installed products and their
// digests rely on them), and it reads back whole.
#include <gtest/gtest.h>

#include "engine/uninstall_record_file.h"
#include "engine_test_support.h"
#include "package/named_section.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "test_files.h"

namespace uninstall_record_file_test {

// Turns UTF-8 literals into the GBK text that the record's sections, keys and values are written
// in.
Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

class UninstallRecordTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // A GBK folder name checks that paths inside the record keep non-ASCII text.
    dir_ = path(g("安装"));
    ASSERT_TRUE(create_directory(dir_));
    expected_ = path("expected.ini");
  }
  // The record as written key by key and section by section, without its owner.
  void expect_key(const std::string& section, const std::string& key, const Text& value) const {
    // Builds the expected file with the plain ini writer, one key at a time, in the same order as
    // the record's own writes, so the bytes can match.
    ASSERT_TRUE(write_ini_value(expected_, g(section), g(key), value));
  }
  void expect_section(const std::string& name, const Text& lines) const {
    Bytes record;
    // Reads the expected file so far, puts the named section into it through write_named_section,
    // and writes the result back. Called after the keys that precede that section.
    write_named_section(read_whole_file(expected_), to_bytes(g(name)), to_bytes(lines), record);
    ASSERT_TRUE(write_whole_file(expected_, record));
  }

  Text dir_, expected_;
};

TEST_F(UninstallRecordTest, ItsPathsLieInTheInstallDirectory) {
  EXPECT_EQ(UninstallRecord(dir_).path(), dir_ + "\\uninst.ini");
  EXPECT_EQ(uninstall_record_path(dir_), dir_ + "\\uninst.ini");
  EXPECT_EQ(uninstaller_path(dir_), dir_ + "\\uninst.exe");
}

TEST_F(UninstallRecordTest, TheInstallsStepsGiveTheRecordsBytesAndReadBackWhole) {
  const UninstallRecord record(dir_);
  // The shortcut list ends with a separator. Reading it back gives two paths, with no empty third
  // entry.
  const Text shortcuts = dir_ + "\\A.lnk" + g("，") + dir_ + "\\B.lnk" + g("，");
  record.write_head({{g("软件名称"), g("岚舟产品")},
                     {g("软件版本"), "2.1"},
                     {g("卸载路径"), dir_},
                     {g("快捷方式个数"), "1"},
                     {g("快捷方式1"), shortcuts}});
  // The registry lines end in CRLF, yet they read back as one line with no empty one after it.
  const Text registry_lines = "HKEY_CURRENT_USER\\Software\\App\\V\r\n";
  ASSERT_TRUE(record.write_registry_lines(registry_lines));
  record.write_command_setting(g("欲运行的次数"), "1");
  record.write_command_setting(g("是否外部运行") + "1", g("真"));
  record.write_command_setting(g("参数运行文件名") + "1", "stop.bat");
  const Text files = dir_ + "\\app.exe\r\n" + dir_ + "\\uninst.ini\r\n" + dir_ + "\\uninst.exe";
  ASSERT_TRUE(record.write_file_list(files));

  expect_key("墨砾软件卸载配置", "软件名称", g("岚舟产品"));
  expect_key("墨砾软件卸载配置", "软件版本", "2.1");
  expect_key("墨砾软件卸载配置", "卸载路径", dir_);
  expect_key("墨砾软件卸载配置", "快捷方式个数", "1");
  expect_key("墨砾软件卸载配置", "快捷方式1", shortcuts);
  expect_section("卸载注册表", registry_lines);
  expect_key("卸载时运行命令", "欲运行的次数", "1");
  expect_key("卸载时运行命令", "是否外部运行1", g("真"));
  expect_key("卸载时运行命令", "参数运行文件名1", "stop.bat");
  expect_section("卸载路径", files);
  // A byte-for-byte match with the file built independently above.
  EXPECT_EQ(read_whole_file(record.path()), read_whole_file(expected_));

  const UninstallRecordContents contents = record.read();
  EXPECT_EQ(contents.product_name, g("岚舟产品"));
  EXPECT_EQ(contents.version, "2.1");
  EXPECT_EQ(contents.recorded_directory, dir_);
  EXPECT_EQ(contents.lists.file_lines, (TextArray{dir_ + "\\app.exe", dir_ + "\\uninst.ini", dir_ + "\\uninst.exe"}));
  EXPECT_EQ(contents.lists.registry_lines, (TextArray{"HKEY_CURRENT_USER\\Software\\App\\V"}));
  EXPECT_EQ(contents.lists.shortcut_paths, (TextArray{dir_ + "\\A.lnk", dir_ + "\\B.lnk"}));
  ASSERT_EQ(contents.lists.commands.size(), 1u);
  EXPECT_EQ(contents.lists.commands[0].external, g("真"));
  EXPECT_EQ(contents.lists.commands[0].command, "stop.bat");
}

TEST_F(UninstallRecordTest, ASecondListReplacesTheFirst) {
  const UninstallRecord record(dir_);
  // The second write_file_list replaces the list section instead of adding to it, so only new.txt
  // reads back.
  ASSERT_TRUE(record.write_file_list(dir_ + "\\old.txt"));
  ASSERT_TRUE(record.write_file_list(dir_ + "\\new.txt"));
  EXPECT_EQ(record.read().lists.file_lines, (TextArray{dir_ + "\\new.txt"}));
}

TEST_F(UninstallRecordTest, AMissingRecordReadsEmpty) {
  // A record that does not exist reads as empty fields and empty lists, not as an error.
  const UninstallRecordContents contents = UninstallRecord(path("missing")).read();
  EXPECT_EQ(contents.product_name, "");
  EXPECT_EQ(contents.recorded_directory, "");
  EXPECT_TRUE(contents.lists.file_lines.empty());
  EXPECT_TRUE(contents.lists.registry_lines.empty());
  EXPECT_TRUE(contents.lists.shortcut_paths.empty());
  EXPECT_TRUE(contents.lists.commands.empty());
}

}  // namespace
