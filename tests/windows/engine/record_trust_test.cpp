// The digest that ties uninst.ini to the install: written into the product's uninstall
// key once the record is complete, and any later edit of the record's lists no longer
// gives it.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "engine/record_trust.h"
#include "engine/removal_record.h"
#include "engine_test_support.h"
#include "package/named_section.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "test_files.h"

namespace record_trust_test {

Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

// Wide form of the product key that TearDown deletes; key_ holds the same path in GBK.
const std::wstring key_path = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟信任测试";

class RecordTrustTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    name_ = g("岚舟信任测试");
    key_ = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name_;
    // The install directory has a double-byte name inside the scratch folder, so the digest is
    // tested on such paths.
    dir_ = path(g("安装"));
    record_ = dir_ + "\\uninst.ini";
    ASSERT_TRUE(create_directory(dir_));
    // The record gets a name, one shortcut, one uninstall command, a registry list and a file
    // list, the parts the edits below change. The key's UninstallString points at this directory's
    // uninstaller.
    const Text section = g("墨砾软件卸载配置");
    ASSERT_TRUE(write_ini_value(record_, section, g("软件名称"), name_));
    ASSERT_TRUE(write_ini_value(record_, section, g("快捷方式个数"), "1"));
    ASSERT_TRUE(write_ini_value(record_, section, g("快捷方式1"), dir_ + "\\App.lnk" + g("，")));
    const Text commands = g("卸载时运行命令");
    ASSERT_TRUE(write_ini_value(record_, commands, g("欲运行的次数"), "1"));
    ASSERT_TRUE(write_ini_value(record_, commands, g("参数运行文件名") + "1", "stop.bat"));
    set_section("卸载注册表", "HKEY_CURRENT_USER\\Software\\App\\V\r\n");
    set_section("卸载路径", dir_ + "\\app.exe\r\n" + dir_ + "\\uninst.ini\r\n" + dir_ + "\\uninst.exe");
    ASSERT_TRUE(write_registry_item(registry_local_machine, key_ + "\\UninstallString", dir_ + "\\uninst.exe"));
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_path.c_str());
    ScratchFolder::TearDown();
  }
  void set_section(const std::string& name, const Text& content) {
    Bytes record;
    // Rewrites one named section and keeps the rest of the record.
    write_named_section(read_whole_file(record_), to_bytes(g(name)), to_bytes(content), record);
    ASSERT_TRUE(write_whole_file(record_, record));
  }
  // Judges the record in dir_ against the product key, using the lists read from that directory.
  RecordStanding judged() const { return judge_record(dir_, name_, read_removal_lists(dir_)); }

  Text name_, key_, dir_, record_;
};

TEST_F(RecordTrustTest, TheInstallsDigestVouchesForItsOwnRecord) {
  write_removal_digest(dir_, name_);
  const Text digest = read_registry_item_text(registry_local_machine, key_ + "\\RemovalListsSha256");
  EXPECT_EQ(digest.size(), 64u);
  // 64 lower-case hex digits, the hex length of a SHA-256 value.
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), Text::npos) << digest;
  const RecordStanding standing = judged();
  EXPECT_EQ(standing.trust, RecordTrust::vouched);
  EXPECT_TRUE(standing.key_is_ours);
}

TEST_F(RecordTrustTest, AnyEditOfTheListsIsAnAlteredRecord) {
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"registry line", [&] { set_section("卸载注册表", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\r\n"); }},
      {"file line", [&] { set_section("卸载路径", "C:\\windows\\win.ini\r\n" + dir_ + "\\uninst.exe"); }},
      {"shortcut", [&] { ASSERT_TRUE(write_ini_value(record_, g("墨砾软件卸载配置"), g("快捷方式1"), "C:\\x.lnk" + g("，"))); }},
      {"shortcut count", [&] { ASSERT_TRUE(write_ini_value(record_, g("墨砾软件卸载配置"), g("快捷方式个数"), "0")); }},
      {"command", [&] { ASSERT_TRUE(write_ini_value(record_, g("卸载时运行命令"), g("参数运行文件名") + "1", "evil.bat")); }},
      {"command flag", [&] { ASSERT_TRUE(write_ini_value(record_, g("卸载时运行命令"), g("是否外部运行") + "1", g("真"))); }},
  };
  const Bytes original = read_whole_file(record_);
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    // Restored and given a new digest each round, so each edit is judged alone against a vouched
    // record.
    ASSERT_TRUE(write_whole_file(record_, original));
    write_removal_digest(dir_, name_);
    ASSERT_EQ(judged().trust, RecordTrust::vouched);
    edit();
    const RecordStanding standing = judged();
    EXPECT_EQ(standing.trust, RecordTrust::altered);
    EXPECT_TRUE(standing.key_is_ours);
  }
}

TEST_F(RecordTrustTest, KeysOfTheRecordThatTheRemovalDoesNotReadAreNoEdit) {
  write_removal_digest(dir_, name_);
  // A version key is not among the lists the removal reads, so the digest still matches.
  ASSERT_TRUE(write_ini_value(record_, g("墨砾软件卸载配置"), g("软件版本"), "9.9"));
  EXPECT_EQ(judged().trust, RecordTrust::vouched);
}

TEST_F(RecordTrustTest, WithoutADigestOrWithAnotherProgramsKeyNothingIsVouched) {
  // An install of an earlier build, or one without the right to write the key's digest.
  RecordStanding standing = judged();
  EXPECT_EQ(standing.trust, RecordTrust::unvouched);
  EXPECT_TRUE(standing.key_is_ours);

  // A record that names another product's key: its digest says nothing of this record,
  // and the key is not this install's to delete.
  write_removal_digest(dir_, name_);
  // An UninstallString outside this directory makes the key another program's, and then even the
  // written digest vouches for nothing.
  ASSERT_TRUE(write_registry_item(registry_local_machine, key_ + "\\UninstallString", Text("C:\\Other\\uninst.exe")));
  standing = judged();
  EXPECT_EQ(standing.trust, RecordTrust::unvouched);
  EXPECT_FALSE(standing.key_is_ours);

  // With the key gone nothing is vouched, and no key counts as ours.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_path.c_str());
  standing = judged();
  EXPECT_EQ(standing.trust, RecordTrust::unvouched);
  EXPECT_FALSE(standing.key_is_ours);

  // A product name that climbs out of the uninstall key with .. is never taken as ours.
  standing = judge_record(dir_, "..\\" + name_, read_removal_lists(dir_));
  EXPECT_FALSE(standing.key_is_ours);
}

TEST_F(RecordTrustTest, TheKeyNamesTheMainProgramTheUninstallerAndItsRecord) {
  ASSERT_TRUE(write_registry_item(registry_local_machine, key_ + "\\DisplayIcon", dir_ + "\\bin\\app.exe"));
  // The main program named by DisplayIcon comes first, then the uninstaller, then the record.
  EXPECT_EQ(files_named_by_key(dir_, name_),
            (TextArray{dir_ + "\\bin\\app.exe", dir_ + "\\uninst.exe", dir_ + "\\uninst.ini"}));
  // What lies outside the install directory is not named, whatever the key holds.
  ASSERT_TRUE(write_registry_item(registry_local_machine, key_ + "\\DisplayIcon", Text("C:\\windows\\win.ini")));
  EXPECT_EQ(files_named_by_key(dir_, name_), (TextArray{dir_ + "\\uninst.exe", dir_ + "\\uninst.ini"}));
}

}  // namespace
