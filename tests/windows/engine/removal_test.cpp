// The removal on a real tree and registry: what the record names inside the install
// tree goes, the empty directories go, and nothing outside the product is touched.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "disk_links.h"
#include "engine/directory_walk.h"
#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "engine/removal.h"
#include "engine/uninstall_state.h"
#include "engine_test_support.h"
#include "package/named_section.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "support/fresh_process_state.h"
#include "test_files.h"
#include "wizard/window_template.h"
#include "wizard/wizard_texts.h"

namespace removal_test {

Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

// Canary keys exist only to show that removal leaves them, or just the named part of them, in
// place.
const wchar_t canary_key[] = L"Software\\岚舟Canary";
const wchar_t classes_canary_key[] = L"Software\\Classes\\岚舟Canary";
// The same path as product_key, in wide form, for direct checks through the Win32 API.
const wchar_t product_key_path[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟卸载测试";
// Files outside the product hold these bytes, so reading them back unchanged proves they were not
// touched.
const Bytes kept = to_bytes("outside, keep");

class RemovalTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // Builds the window units the removal reports through, such as the progress bar and labels
    // that the tests read back.
    build_window_template();
    // The install directory's name has a space and Chinese characters, so paths go through the GBK
    // conversions.
    install_ = path(g("安装 目录"));
    outside_ = path("outside");
    ASSERT_TRUE(create_directory(install_));
    ASSERT_TRUE(create_directory(outside_));
    uninstall_state().arguments = {"C:\\recorded", install_, g("卸载")};
  }
  void TearDown() override {
    // Links are removed with disk_links before the registry keys and the scratch folder are
    // cleaned up.
    for (const std::wstring& link : links_) disk_links::remove_link(link);
    RegDeleteTreeW(HKEY_CURRENT_USER, canary_key);
    RegDeleteTreeW(HKEY_CURRENT_USER, classes_canary_key);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, product_key_path);
    ScratchFolder::TearDown();
  }
  void make_file(const Text& file) { ASSERT_TRUE(write_whole_file(file, to_bytes("x"))); }
  void make_directories(std::initializer_list<const char*> relative) {
    for (const char* r : relative) ASSERT_TRUE(create_directory(install_ + "\\" + r)) << r;
  }
  static bool exists(const Text& file) { return path_exists(file); }
  // A link made for the test and removed after it; false where the system cannot make one.
  bool link(const Text& at, const Text& target, bool directory) {
    const std::wstring wide = gbk_to_wide(at);
    if (!disk_links::make_link(wide, gbk_to_wide(target), directory)) return false;
    links_.push_back(wide);
    return true;
  }
  // The product's uninstall key as the install writes it, naming this install directory.
  void make_product_key(const Text& main_program) {
    uninstall_state().product_name = product_name;
    ASSERT_TRUE(write_registry_item(registry_local_machine, product_key + "\\DisplayIcon", install_ + "\\" + main_program));
    ASSERT_TRUE(write_registry_item(registry_local_machine, product_key + "\\UninstallString", install_ + "\\uninst.exe"));
    // Marking the key as this install's own lets the removal delete it.
    uninstall_state().standing.key_is_ours = true;
  }
  static Text caption_of(const Text& unit) {
    return property_as_text(read_unit_property(unit_named(unit), label_caption_property));
  }

  const Text product_name = g("岚舟卸载测试");
  const Text product_key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product_name;
  FreshProcessState state_;
  Text install_, outside_;
  std::vector<std::wstring> links_;
};

bool key_exists(HKEY root, const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::wstring pending_removals() {
  // The buffer holds 32768 wide characters; a value longer than that, or an absent one, reads as
  // no pending removals.
  std::wstring pending(32768, L'\0');
  DWORD size = static_cast<DWORD>(pending.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                   L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, pending.data(), &size) != ERROR_SUCCESS)
    return {};
  // Pairs of a source and an empty target (a deletion), so an empty entry ends nothing:
  // the entries, one a line, for a readable failure.
  pending.resize(size / sizeof(wchar_t));
  std::wstring lines;
  // Steps past each string and its terminator, so an empty entry advances by one. For example,
  // "A\0\0B\0\0\0" gives the lines "A\n" and "B\n".
  for (std::size_t at = 0; at < pending.size(); at += wcslen(pending.c_str() + at) + 1)
    if (pending[at] != L'\0') lines += std::wstring(pending.c_str() + at) + L"\n";
  return lines;
}

bool is_pending(const Text& path) {
  std::wstring wanted = L"\\??\\" + gbk_to_wide(path) + L"\n";
  std::wstring lines = pending_removals();
  CharUpperW(wanted.data());
  CharUpperW(lines.data());
  return lines.find(wanted) != std::wstring::npos;
}

TEST_F(RemovalTest, ListingIsPostOrder) {
  make_directories({"a", "a\\b", "a\\b\\c", "a\\keep", "e"});
  TextArray list;
  ASSERT_EQ(list_subdirectories(install_, list), 5);
  // Gives a directory's index in the list; 5, the list's size, means it was not found.
  auto position = [&](const char* relative) {
    return std::find(list.begin(), list.end(), install_ + "\\" + relative) - list.begin();
  };
  for (const char* d : {"a", "a\\b", "a\\b\\c", "a\\keep", "e"}) EXPECT_LT(position(d), 5) << d << " not listed";
  EXPECT_LT(position("a\\b\\c"), position("a\\b"));
  EXPECT_LT(position("a\\b"), position("a"));
  EXPECT_LT(position("a\\keep"), position("a"));
  // A relative path lists nothing and leaves the array empty, though it held five names before.
  EXPECT_EQ(list_subdirectories("relative\\dir", list), 0);
  EXPECT_TRUE(list.empty());
}

// Empty directories go from the bottom up, so e\f goes and then e. A file in deep keeps deep, keep
// and a, and the install directory stays.
TEST_F(RemovalTest, EmptyDirectoriesGoAndAFileKeepsItsAncestors) {
  make_directories({"a", "a\\b", "a\\b\\c", "a\\keep", "a\\keep\\deep", "e", "e\\f"});
  make_file(install_ + "\\a\\keep\\deep\\user.txt");
  EXPECT_TRUE(directory_has_files(install_ + "\\a\\keep\\deep"));
  // directory_has_files looks only for files, so keep, holding just the directory deep, counts as
  // having none.
  EXPECT_FALSE(directory_has_files(install_ + "\\a\\keep"));  // a sub-directory is no file

  remove_installed_product(window_view(), uninstall_state());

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
  // The record lists every file in the tree, uninst.ini and uninst.exe included, so the tree ends
  // up empty and goes.
  uninstall_state().file_lines = {files[0], files[1], files[2]};

  remove_installed_product(window_view(), uninstall_state());

  EXPECT_FALSE(exists(install_)) << "the install directory is left";
  // A finished removal leaves the progress at 100, both in extract_progress and on the bar.
  EXPECT_EQ(extract_progress().percent, 100);
  const UnitId bar = unit_named(progress_bar_name);
  EXPECT_EQ(property_as_int(read_unit_property(bar, progress_position_property)), 100);
  EXPECT_EQ(property_as_text(read_unit_property(unit_named(status_line_name), label_caption_property)), g("卸载完成！"));
  EXPECT_EQ(property_as_text(read_unit_property(unit_named(info_label_name), label_caption_property)),
            g("已完成卸载，请点完成按钮~"));
  // The done button is shown when removal ends.
  EXPECT_TRUE(unit_model().unit(unit_named(uninstall_done_button_name))->visible);
}

TEST_F(RemovalTest, AHostileRecordRemovesNothingOutsideTheProduct) {
  const Text victim = outside_ + "\\victim.txt";
  const Text not_a_shortcut = outside_ + "\\notes.txt";
  make_file(victim);
  make_file(not_a_shortcut);
  make_directories({"sub"});
  // The record tries an absolute path outside the tree, a path that climbs out through .., the
  // outside directory itself, and a relative path.
  uninstall_state().file_lines = {victim, install_ + "\\sub\\..\\..\\outside\\victim.txt", outside_,
                                  "outside\\victim.txt"};
  // A product name of ..\.. tries to point the product's folders outside their place.
  uninstall_state().product_name = "..\\..";
  // Vouched for, so that only the removal's own checks stand in the way.
  uninstall_state().standing.trust = RecordTrust::vouched;
  uninstall_state().shortcut_paths = {not_a_shortcut};
  // The record's shortcut list, read from uninst.ini in the install directory.
  const Text record = install_ + "\\uninst.ini";
  ASSERT_TRUE(write_ini_value(record, g("墨砾软件卸载配置"), g("快捷方式个数"), "1"));
  // The same outside file is also named as a shortcut in the record's own shortcut list.
  ASSERT_TRUE(write_ini_value(record, g("墨砾软件卸载配置"), g("快捷方式1"), not_a_shortcut + g("，")));
  // Keys right below a root are never deleted whole.
  ASSERT_TRUE(write_registry_item(registry_current_user, "Software\\" + g("岚舟Canary") + "\\v", Text("1")));
  // Lines naming a key right below a root, with or without a trailing backslash.
  uninstall_state().registry_lines = {"HKEY_CURRENT_USER\\Software", "HKEY_CURRENT_USER\\Software\\"};

  remove_installed_product(window_view(), uninstall_state());

  EXPECT_TRUE(exists(victim));
  EXPECT_TRUE(exists(not_a_shortcut));
  EXPECT_EQ(read_registry_item_text(registry_current_user, "Software\\" + g("岚舟Canary") + "\\v"), "1");
  // uninst.ini is not in file_lines, so it stays, and so does the install directory that holds it.
  EXPECT_TRUE(exists(install_ + "\\uninst.ini"));  // not listed, so kept, and its folder too
}

TEST_F(RemovalTest, RegistryLinesDeleteAValueOrElseTheKey) {
  const Text key = "Software\\" + g("岚舟Canary");
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\V", Text("v")));
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\W", Text("w")));
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\Sub\\X", Text("x")));
  // V is a value and goes alone. Sub is no value, so its key goes, with X in it. The lower-case
  // root is not recognised, so W stays.
  uninstall_state().registry_lines = {"HKEY_CURRENT_USER\\" + key + "\\V", "HKEY_CURRENT_USER\\" + key + "\\Sub",
                                      "hkey_current_user\\" + key + "\\W"};
  uninstall_state().standing.trust = RecordTrust::vouched;

  remove_installed_product(window_view(), uninstall_state());

  // Only V goes; W on the same key stays, so the line removed a value and not its key.
  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\V"), "");
  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\Sub\\X"), "");  // the key went
  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\W"), "w");      // lower-case root passed over
}

TEST_F(RemovalTest, ListedKeysOfTheSystemOrTooHighUpNeverGoWhole) {
  // Each line names a value that is not there, so only its key could go.
  ASSERT_TRUE(write_registry_item(registry_current_user, "Software\\Classes\\" + g("岚舟Canary") + "\\v", Text("1")));
  ASSERT_TRUE(write_registry_item(registry_current_user, "Software\\" + g("岚舟Canary") + "\\v", Text("1")));
  ASSERT_TRUE(write_registry_item(registry_current_user, "Software\\" + g("岚舟Canary") + "\\Sub\\x", Text("1")));
  // Each line names a key and no value, so only whole-key deletion is in play.
  uninstall_state().registry_lines = {
      "HKEY_CURRENT_USER\\Software\\Classes\\" + g("岚舟Canary"),  // in the classes of the user
      "HKEY_CURRENT_USER\\Software\\" + g("岚舟Canary"),            // two levels deep
      "HKEY_CURRENT_USER\\Software\\" + g("岚舟Canary") + "\\Sub",   // the product's own, deep enough
  };
  uninstall_state().standing.trust = RecordTrust::vouched;

  remove_installed_product(window_view(), uninstall_state());

  EXPECT_EQ(read_registry_item_text(registry_current_user, "Software\\Classes\\" + g("岚舟Canary") + "\\v"), "1");
  EXPECT_EQ(read_registry_item_text(registry_current_user, "Software\\" + g("岚舟Canary") + "\\v"), "1");
  // Only the three-level key outside Classes is deleted.
  EXPECT_FALSE(key_exists(HKEY_CURRENT_USER, L"Software\\岚舟Canary\\Sub"));
}

TEST_F(RemovalTest, AnUnvouchedRecordRemovesItsFilesButNoRegistryLineOrShortcut) {
  const Text key = "Software\\" + g("岚舟Canary");
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\V", Text("v")));
  const Text file = install_ + "\\app.exe";
  const Text shortcut = install_ + "\\App.lnk";
  make_file(file);
  make_file(shortcut);
  uninstall_state().file_lines = {file};
  uninstall_state().registry_lines = {"HKEY_CURRENT_USER\\" + key + "\\V"};
  uninstall_state().shortcut_paths = {shortcut};
  // An unvouched record still gets its listed files removed, but its registry lines and shortcuts
  // are ignored.
  uninstall_state().standing.trust = RecordTrust::unvouched;

  remove_installed_product(window_view(), uninstall_state());

  EXPECT_FALSE(exists(file));
  EXPECT_TRUE(exists(shortcut));
  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\V"), "v");
}

TEST_F(RemovalTest, AnAlteredRecordRemovesOnlyWhatTheUninstallKeyNames) {
  // The uninstall key names app.exe as DisplayIcon and uninst.exe as UninstallString.
  make_product_key("app.exe");
  const Text key = "Software\\" + g("岚舟Canary");
  ASSERT_TRUE(write_registry_item(registry_current_user, key + "\\V", Text("v")));
  for (const char* name : {"app.exe", "other.dll", "uninst.ini", "uninst.exe"}) make_file(install_ + "\\" + name);
  uninstall_state().file_lines = {install_ + "\\other.dll"};
  uninstall_state().registry_lines = {"HKEY_CURRENT_USER\\" + key + "\\V"};
  // With an altered record, the listed other.dll stays and the registry line is ignored. Only
  // app.exe and uninst.exe, which the key names, and uninst.ini go.
  uninstall_state().standing.trust = RecordTrust::altered;

  remove_installed_product(window_view(), uninstall_state());

  for (const char* gone : {"app.exe", "uninst.ini", "uninst.exe"}) EXPECT_FALSE(exists(install_ + "\\" + gone)) << gone;
  EXPECT_TRUE(exists(install_ + "\\other.dll"));
  EXPECT_EQ(read_registry_item_text(registry_current_user, key + "\\V"), "v");
  EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, product_key_path));  // the key goes by its own rule
  // The status line tells the user the record was altered.
  EXPECT_EQ(caption_of(status_line_name), record_altered_status);
}

TEST_F(RemovalTest, AnotherProgramsUninstallKeyStays) {
  make_product_key("app.exe");
  ASSERT_TRUE(write_registry_item(registry_local_machine, product_key + "\\UninstallString", Text("C:\\Other\\uninst.exe")));
  // A default standing does not mark the key as ours, so it stays even though its values point
  // into this install directory.
  uninstall_state().standing = RecordStanding{};  // as judged: not this install's key

  remove_installed_product(window_view(), uninstall_state());

  EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, product_key_path));
}

TEST_F(RemovalTest, LinksInsideTheTreeAreNeverFollowed) {
  const Text empty_outside = path("empty outside");
  ASSERT_TRUE(create_directory(empty_outside));
  ASSERT_TRUE(write_whole_file(outside_ + "\\victim.txt", kept));
  ASSERT_TRUE(write_whole_file(outside_ + "\\target.txt", kept));
  // Makes three links: a directory link bin to outside_, a file link a.txt to target.txt, and a
  // directory link empty to an empty directory outside the tree. The test is skipped where the
  // system cannot make them.
  if (!link(install_ + "\\bin", outside_, true) || !link(install_ + "\\a.txt", outside_ + "\\target.txt", false) ||
      !link(install_ + "\\empty", empty_outside, true))
    GTEST_SKIP() << "this system cannot make links";
  // Both listed files are reached only through links, so deleting them would touch files outside
  // the tree.
  uninstall_state().file_lines = {install_ + "\\bin\\victim.txt", install_ + "\\a.txt"};
  uninstall_state().standing.trust = RecordTrust::vouched;

  remove_installed_product(window_view(), uninstall_state());

  EXPECT_EQ(read_whole_file(outside_ + "\\victim.txt"), kept);
  EXPECT_EQ(read_whole_file(outside_ + "\\target.txt"), kept);
  // The walk over empty directories neither enters a link nor removes what it leads to.
  EXPECT_TRUE(directory_exists(empty_outside));
  // The file link itself is checked only when not running under Wine.
  if (!disk_links::under_wine()) {
    EXPECT_FALSE(exists(install_ + "\\a.txt")) << "the file link itself is left";
  }
}

TEST_F(RemovalTest, AFileInUseGoesAtTheRestartAndTheUninstallerNow) {
  make_product_key("app.exe");
  make_directories({"bin"});
  const Text held_file = install_ + "\\bin\\app.dll";
  for (const Text& f : {held_file, install_ + "\\uninst.ini", install_ + "\\uninst.exe"}) make_file(f);
  uninstall_state().file_lines = {held_file, install_ + "\\uninst.ini", install_ + "\\uninst.exe"};
  uninstall_state().standing.trust = RecordTrust::vouched;
  // Opened with read sharing only, so the file cannot be deleted while this handle is open.
  const HANDLE held = CreateFileW(gbk_to_wide(held_file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  remove_installed_product(window_view(), uninstall_state());
  CloseHandle(held);

  // The held file survives and is scheduled for removal at the restart, together with the folders
  // above it up to the install directory.
  EXPECT_TRUE(exists(held_file));
  EXPECT_TRUE(is_pending(held_file)) << "pending: " << wide_to_gbk(pending_removals());
  EXPECT_TRUE(is_pending(install_ + "\\bin"));
  EXPECT_TRUE(is_pending(install_));
  // Nothing is left for the user to remove by hand, so the uninstaller and key go now.
  EXPECT_FALSE(exists(install_ + "\\uninst.exe"));
  EXPECT_FALSE(exists(install_ + "\\uninst.ini"));
  EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, product_key_path));
  // The info label shows the product name, the restart notice and the path of the held file.
  EXPECT_EQ(caption_of(info_label_name), product_name + restart_removal_info + held_file);
  EXPECT_EQ(caption_of(status_line_name), g("卸载完成！"));
}

TEST_F(RemovalTest, TheStartMenuFolderKeepsWhatTheInstallDidNotPutThere) {
  uninstall_state().product_name = product_name;
  const Text folder = special_folder_path(special_folder_programs) + product_name;
  ASSERT_TRUE(create_directory(folder));
  const Text others = folder + "\\" + g("别的程序.lnk");
  // The uninstaller shortcut named after the product goes even though the record does not list it.
  const Text uninstaller = folder + "\\" + product_name + g(" 卸载程序.lnk");
  const Text listed = folder + "\\App.lnk";
  ASSERT_TRUE(write_whole_file(others, kept));
  make_file(uninstaller);
  make_file(listed);
  uninstall_state().shortcut_paths = {listed};
  uninstall_state().standing.trust = RecordTrust::vouched;

  remove_installed_product(window_view(), uninstall_state());

  EXPECT_EQ(read_whole_file(others), kept);
  EXPECT_FALSE(exists(uninstaller));
  EXPECT_FALSE(exists(listed));
  // The other program's shortcut keeps the Start menu folder in place.
  EXPECT_TRUE(directory_exists(folder));

  // Holding nothing but the install's own shortcuts, the folder goes with them.
  ASSERT_TRUE(DeleteFileW(gbk_to_wide(others).c_str()));
  // On the second run only the install's own shortcuts remain, so the folder goes with them.
  make_file(uninstaller);
  remove_installed_product(window_view(), uninstall_state());
  EXPECT_FALSE(directory_exists(folder));
}

TEST_F(RemovalTest, ListedShortcutsGoOnlyFromTheShortcutFoldersAndTheTree) {
  const Text outside_shortcut = outside_ + "\\keep.lnk";
  const Text desktop_shortcut = special_folder_path(special_folder_desktop) + g("岚舟卸载测试.lnk");
  const Text tree_shortcut = install_ + "\\App.lnk";
  ASSERT_TRUE(write_whole_file(outside_shortcut, kept));
  make_file(desktop_shortcut);
  make_file(tree_shortcut);
  uninstall_state().shortcut_paths = {outside_shortcut, desktop_shortcut, tree_shortcut};
  uninstall_state().standing.trust = RecordTrust::vouched;

  remove_installed_product(window_view(), uninstall_state());

  // A listed shortcut outside the shortcut folders and the install tree stays, while the desktop
  // shortcut and the one in the tree go.
  EXPECT_EQ(read_whole_file(outside_shortcut), kept);
  EXPECT_FALSE(exists(desktop_shortcut));
  EXPECT_FALSE(exists(tree_shortcut));
}

}  // namespace
