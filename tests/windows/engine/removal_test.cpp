// The removal on a real tree and registry: what the record names inside the install
// tree goes, the empty directories go, and nothing outside the product is touched.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/directory_walk.h"
#include "engine/extract_progress.h"
#include "engine/removal.h"
#include "engine/uninstall_state.h"
#include "engine_test_support.h"
#include "package/named_section.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "test_files.h"
#include "wizard/window_template.h"
#include "wizard/wizard_texts.h"

namespace {

Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

const wchar_t canary_key[] = L"Software\\岚舟Canary";

class RemovalTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    build_window_template();
    extract_progress() = ExtractProgress{};
    install_ = path(g("安装 目录"));
    outside_ = path("outside");
    ASSERT_TRUE(create_directory(install_));
    ASSERT_TRUE(create_directory(outside_));
    uninstall_state() = UninstallState{};
    uninstall_state().arguments = {"C:\\recorded", install_, g("卸载")};
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, canary_key);
    uninstall_state() = UninstallState{};
    unit_model().clear();
    ScratchFolder::TearDown();
  }
  void make_file(const Text& file) { ASSERT_TRUE(write_whole_file(file, to_bytes("x"))); }
  void make_directories(std::initializer_list<const char*> relative) {
    for (const char* r : relative) ASSERT_TRUE(create_directory(install_ + "\\" + r)) << r;
  }
  static bool exists(const Text& file) { return path_exists(file); }

  Text install_, outside_;
};

TEST_F(RemovalTest, ListingIsPostOrder) {
  make_directories({"a", "a\\b", "a\\b\\c", "a\\keep", "e"});
  TextArray list;
  ASSERT_EQ(list_subdirectories(install_, list), 5);
  auto position = [&](const char* relative) {
    return std::find(list.begin(), list.end(), install_ + "\\" + relative) - list.begin();
  };
  for (const char* d : {"a", "a\\b", "a\\b\\c", "a\\keep", "e"}) EXPECT_LT(position(d), 5) << d << " not listed";
  EXPECT_LT(position("a\\b\\c"), position("a\\b"));
  EXPECT_LT(position("a\\b"), position("a"));
  EXPECT_LT(position("a\\keep"), position("a"));
  EXPECT_EQ(list_subdirectories("relative\\dir", list), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(RemovalTest, EmptyDirectoriesGoAndAFileKeepsItsAncestors) {
  make_directories({"a", "a\\b", "a\\b\\c", "a\\keep", "a\\keep\\deep", "e", "e\\f"});
  make_file(install_ + "\\a\\keep\\deep\\user.txt");
  EXPECT_TRUE(directory_has_files(install_ + "\\a\\keep\\deep"));
  EXPECT_FALSE(directory_has_files(install_ + "\\a\\keep"));  // a sub-directory is no file

  remove_installed_product();

  for (const char* kept : {"a", "a\\keep", "a\\keep\\deep", "a\\keep\\deep\\user.txt"})
    EXPECT_TRUE(exists(install_ + "\\" + kept)) << kept << " was removed";
  EXPECT_TRUE(exists(install_));
  for (const char* removed : {"a\\b\\c", "a\\b", "e\\f", "e"})
    EXPECT_FALSE(exists(install_ + "\\" + removed)) << removed << " is left";
}

TEST_F(RemovalTest, ListedFilesInsideTheTreeGoAndTheTreeWithThem) {
  make_directories({"bin"});
  const Text files[] = {install_ + "\\bin\\app.exe", install_ + "\\uninst.ini", install_ + "\\uninst.exe"};
  for (const Text& f : files) make_file(f);
  uninstall_state().file_lines = {files[0], files[1], files[2]};

  remove_installed_product();

  EXPECT_FALSE(exists(install_)) << "the install directory is left";
  EXPECT_EQ(extract_progress().percent, 100);
  const UnitId bar = unit_named(progress_bar_name);
  EXPECT_EQ(property_as_int(read_unit_property(bar, progress_position_property)), 100);
  EXPECT_EQ(property_as_text(read_unit_property(unit_named(status_line_name), label_caption_property)), g("卸载完成！"));
  EXPECT_EQ(property_as_text(read_unit_property(unit_named(info_label_name), label_caption_property)),
            g("已完成卸载，请点完成按钮~"));
  EXPECT_TRUE(unit_model().unit(unit_named(uninstall_done_button_name))->visible);
}

TEST_F(RemovalTest, AHostileRecordRemovesNothingOutsideTheProduct) {
  const Text victim = outside_ + "\\victim.txt";
  const Text not_a_shortcut = outside_ + "\\notes.txt";
  make_file(victim);
  make_file(not_a_shortcut);
  make_directories({"sub"});
  uninstall_state().file_lines = {victim, install_ + "\\sub\\..\\..\\outside\\victim.txt", outside_,
                                  "outside\\victim.txt"};
  uninstall_state().product_name = "..\\..";
  uninstall_state().shortcut_paths = {};
  // The record's shortcut list, read from uninst.ini in the install directory.
  const Text record = install_ + "\\uninst.ini";
  ASSERT_TRUE(write_ini_value(record, g("墨砾软件卸载配置"), g("快捷方式个数"), "1"));
  ASSERT_TRUE(write_ini_value(record, g("墨砾软件卸载配置"), g("快捷方式1"), not_a_shortcut + g("，")));
  // Keys right below a root are never deleted whole.
  ASSERT_TRUE(write_registry_item(registry_current_user, "Software\\" + g("岚舟Canary") + "\\v", Text("1")));
  uninstall_state().registry_lines = {"HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\Software\\"};

  remove_installed_product();

  EXPECT_TRUE(exists(victim));
  EXPECT_TRUE(exists(not_a_shortcut));
  EXPECT_EQ(read_registry_item_text(registry_current_user, "Software\\" + g("岚舟Canary") + "\\v"), "1");
  EXPECT_TRUE(exists(install_ + "\\uninst.ini"));  // not listed, so kept, and its folder too
}

TEST_F(RemovalTest, RegistryLinesDeleteAValueOrElseTheKey) {
  const Text key = "Software\\" + g("岚舟Canary");
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\V", Text("v")));
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\W", Text("w")));
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\Sub\\X", Text("x")));
  uninstall_state().registry_lines = {"HKEY_CURRENT_USER\\" + key + "\\V", "HKEY_CURRENT_USER\\" + key + "\\Sub",
                                      "hkey_current_user\\" + key + "\\W"};

  remove_installed_product();

  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\V"), "");
  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\Sub\\X"), "");  // the key went
  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\W"), "w");      // lower-case root passed over
}

}  // namespace
