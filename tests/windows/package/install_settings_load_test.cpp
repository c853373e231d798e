// The start-up's settings routines over a real work directory, registry and environment.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "package/finish_options.h"
#include "package/install_settings.h"
#include "package/install_settings_loader.h"
#include "package/package_variables.h"
#include "package/run_command_list.h"
#include "package/setup_state.h"
#include "package/shortcut_records.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/shell_folders.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "support/fresh_process_state.h"
#include "test_files.h"
#include "wizard/install_controls.h"
#include "wizard/window_template.h"

namespace install_settings_load_test {

// Turns a UTF-8 literal into GBK Text, the encoding the settings files and loaded values use, so
// expectations can be written readably.
Text gbk(const std::string& utf8) { return to_text(utf8_to_gbk(utf8)); }
// Inserts a carriage return before every line feed and only then converts, so a, LF, b becomes a,
// CR, LF, b; UTF-8 multi-byte sequences never contain byte 0x0A, so only real line ends are
// touched.
Bytes crlf_gbk(const std::string& utf8) {
  std::string lines;
  for (char c : utf8) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return utf8_to_gbk(lines);
}

Text without_backslash(Text folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// Points the shared setup_state's work directory at the scratch folder, so the routines under test
// find their files there.
class WorkDirectoryTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // The trailing backslash is kept; the release test expects work_dir to be exactly this string
    // afterwards.
    setup_state().work_dir = folder_ + "\\";
  }
  void put(const Text& name, const Bytes& bytes) { ASSERT_TRUE(write_whole_file(path(name), bytes)); }
  Text file_text(const Text& name) const {
    const Bytes b = read_whole_file(path(name));
    return Text(b.begin(), b.end());
  }
  FreshProcessState state;
};

using SubstitutePackageVariablesTest = WorkDirectoryTest;

TEST_F(SubstitutePackageVariablesTest, ListedBuiltinsAndDeclaredValuesReplaceEverywhere) {
  // Each section of variable.ini lists one variable: a listed built-in such as %Desktop% takes its
  // system value even with a key under it, other sections take the value of their key, and a
  // section without one gives an empty value.
  put("variable.ini", crlf_gbk("[%Desktop%]\n数据=ignored\n[%WindowsDir%]\n[%InstallPath%]\n[%productname%]\n"
                               "数据=small\n[%ProductName%]\n[ABC]\n数据=xyz\n[%Gone%]\n[%UserProfile%]\n"));
  // %TempDir% and %Version% are not listed, and %productname% and %ProductName% differ only in
  // case, so the expected text shows which replacements are case-sensitive.
  put("data.ini", crlf_gbk("[墨砾软件安装配置]\n墨砾软件名称=产品%Version%\n[x]\nd=%Desktop%\nw=%WindowsDir%\n"
                           "t=%TempDir%\ni=%InstallPath%\np=%productname%|%ProductName%\nABCD=1\ng=a%Gone%b\n"));
  put("VUQREG.db", to_bytes("%Desktop%;%UserProfile%;%TempDir%"));
  substitute_package_variables();

  const Text desktop = without_backslash(special_folder_path(special_folder_desktop));
  const Text system = without_backslash(special_folder_path(special_folder_system));
  char profile[MAX_PATH + 1] = {};
  GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile);  // ASCII in the prefix
  ASSERT_FALSE(desktop.empty());
  // Traced: %Desktop% and %WindowsDir% become the desktop and system folders, %TempDir% and the
  // listed %InstallPath% stay, %productname% takes small while %ProductName% takes the product
  // name with its %Version% left raw, the plain section ABC turns the key ABCD into xyzD, and
  // %Gone% vanishes, giving ab.
  EXPECT_EQ(file_text("data.ini"),
            gbk("[墨砾软件安装配置]\r\n墨砾软件名称=产品%Version%\r\n[x]\r\nd=") + desktop + "\r\nw=" + system +
                "\r\nt=%TempDir%\r\ni=%InstallPath%\r\np=small|" + gbk("产品%Version%") + "\r\nxyzD=1\r\ng=ab\r\n");
  // In VUQREG.db, %UserProfile% becomes the USERPROFILE value read above.
  EXPECT_EQ(file_text("VUQREG.db"), desktop + ";" + profile + ";%TempDir%");
  // The third file did not exist: it is written, empty.
  EXPECT_TRUE(path_exists(path("VUQDLL_s.ini")));
  EXPECT_EQ(file_text("VUQDLL_s.ini"), "");
}

// With no variable.ini, or one whose text has no section, the pass changes nothing and creates no
// VUQREG.db.
TEST_F(SubstitutePackageVariablesTest, WithoutVariableSectionsNothingIsTouched) {
  put("data.ini", to_bytes("[x]\r\nd=%Desktop%\r\n"));
  substitute_package_variables();
  EXPECT_EQ(file_text("data.ini"), "[x]\r\nd=%Desktop%\r\n");
  EXPECT_FALSE(path_exists(path("VUQREG.db")));
  put("variable.ini", to_bytes("; no sections\r\nk=v\r\n"));
  substitute_package_variables();
  EXPECT_FALSE(path_exists(path("VUQREG.db")));
}

// Registry path under HKEY_LOCAL_MACHINE where an earlier installation is looked up; the product
// key below it is named after the product.
const wchar_t uninstall_root[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class LoadInstallSettingsTest : public WorkDirectoryTest {
 protected:
  void SetUp() override {
    WorkDirectoryTest::SetUp();
    // show_install_settings writes into the controls of this template, and field reads them back,
    // so the template must exist before each test.
    build_window_template();
  }
  void TearDown() override {
    // Removes the key register_earlier_installation may have made, so one test's earlier
    // installation never leaks into the next.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(uninstall_root) + L"设置测试产品").c_str());
    WorkDirectoryTest::TearDown();
  }
  static void register_earlier_installation(const wchar_t* uninstall_string) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(uninstall_root) + L"设置测试产品").c_str(), 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(uninstall_string),
                   static_cast<DWORD>((wcslen(uninstall_string) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  // As the install set-up does: the settings loaded, then shown on the pages.
  static void load_and_show_install_settings() {
    load_install_settings(package_state());
    show_install_settings(install_settings());
  }
  // Reads a control's property by its GBK unit name and renders it as text, such as the install
  // path edit box's text.
  static Text field(const Text& unit_utf8, int property) {
    return property_as_text(read_unit_property(unit_named(gbk(unit_utf8)), property));
  }
  void put_full_configuration() {
    Bytes ini = crlf_gbk(
        "[墨砾软件安装配置]\n墨砾软件名称=设置测试产品\n软件版本=2.0\n公司名称=岚舟\n安装密码=\n包内的程序名=app.exe\n"
        "自动添加路径=真\n安装位置=C:\\默认\\\n"
        "[新建快捷方式参数]\n欲运行的次数=1\n参数快捷方式名1=应用\n参数文件名1=app.exe\n"
        "[完成后选项_主运行程序]\n显示=真\n"
        "[解压后运行的参数]\n欲运行的次数=2\n参数运行文件名1=a.exe\n"
        "[卸载时运行命令]\n欲运行的次数=1\n是否外部运行1=真\n");
    // Appended after the ini text, the licence lies between two copies of a marker, the first
    // followed by byte 0x01; only the bytes in between are expected as licence_text.
    const Bytes licence = utf8_to_gbk("自述文本_开始\x01许可条款自述文本_开始end");
    ini.insert(ini.end(), licence.begin(), licence.end());
    put("data.ini", ini);
    // Each picture file gets small, distinct bytes, none a complete image, so each slot of
    // interface_pictures can be matched to its file.
    put("setup.ico", {0, 0, 1, 0, 1});
    put(gbk("界面大图片.jpg"), {0xff, 0xd8, 0xff});
    put(gbk("界面小图片.jpg"), {0xff, 0xd8, 1});
    put(gbk("卸载程序图标.ico"), {0, 0, 1, 0, 2});
    put(gbk("界面安装时图像.jpg"), {0xff, 0xd8, 2});
    put("VUQREG.db", to_bytes("reg"));
  }
};

TEST_F(LoadInstallSettingsTest, AFullConfigurationFillsRecordsListsAndControls) {
  put_full_configuration();
  load_and_show_install_settings();
  const InstallSettings& s = install_settings();
  EXPECT_EQ(s.product_name, gbk("设置测试产品"));
  EXPECT_EQ(s.version, "2.0");
  EXPECT_EQ(s.company, gbk("岚舟"));
  EXPECT_EQ(s.main_program, "app.exe");
  EXPECT_TRUE(s.auto_append_name);
  EXPECT_EQ(s.install_path, gbk("C:\\默认\\"));  // the backslash goes only when installing
  EXPECT_EQ(s.licence_text, gbk("许可条款"));
  EXPECT_EQ(s.registry_file, to_bytes("reg"));
  const InterfacePictures& p = interface_pictures();
  EXPECT_EQ(p.window_icon, (Bytes{0, 0, 1, 0, 1}));
  EXPECT_EQ(p.big_picture, (Bytes{0xff, 0xd8, 0xff}));
  EXPECT_EQ(p.small_picture, (Bytes{0xff, 0xd8, 1}));
  EXPECT_EQ(p.uninstaller_icon, (Bytes{0, 0, 1, 0, 2}));
  EXPECT_EQ(p.install_picture, (Bytes{0xff, 0xd8, 2}));
  ASSERT_EQ(shortcut_records().size(), 1u);
  EXPECT_EQ(shortcut_records()[0].name, gbk("应用"));
  ASSERT_EQ(finish_options().size(), 1u);
  // The finish option's title is built from the product name and the version read above.
  EXPECT_EQ(finish_options()[0].title, gbk("运行 设置测试产品 2.0"));
  EXPECT_EQ(after_extract_commands().size(), 2u);
  ASSERT_EQ(uninstall_commands().size(), 1u);
  // The uninstall command's external flag is kept as the raw text of its key.
  EXPECT_EQ(uninstall_commands().external[0], gbk("真"));

  EXPECT_EQ(field("二_编辑框_安装位置", edit_text_property), gbk("C:\\默认\\"));
  EXPECT_EQ(field("许可_编辑框EX1", edit_text_property), gbk("许可条款"));
  // The empty-directory test expects 999 here; a loaded licence changes it.
  EXPECT_NE(field("一_选择框_许可协议", property_left), "999");
}

// What the exit routine releases: everything the load filled, and nothing of the run's record.
TEST_F(LoadInstallSettingsTest, TheReleaseEmptiesWhatTheLoadFilled) {
  put_full_configuration();
  load_install_settings(package_state());
  ASSERT_FALSE(shortcut_records().empty());
  release_install_settings(package_state());
  EXPECT_EQ(install_settings().product_name, "");
  EXPECT_TRUE(install_settings().registry_file.empty());
  EXPECT_TRUE(interface_pictures().big_picture.empty());
  EXPECT_TRUE(shortcut_records().empty());
  EXPECT_TRUE(finish_options().empty());
  EXPECT_EQ(after_extract_commands().size(), 0u);
  EXPECT_EQ(uninstall_commands().size(), 0u);
  // work_dir belongs to the run's record and survives the release.
  EXPECT_EQ(setup_state().work_dir, folder_ + "\\");
}

TEST_F(LoadInstallSettingsTest, AnEarlierInstallationWinsOverTheDefault) {
  put_full_configuration();
  register_earlier_installation(L"D:\\旧版\\uninst.exe");
  load_and_show_install_settings();
  EXPECT_EQ(install_settings().install_path, gbk("D:\\旧版"));
  EXPECT_EQ(field("二_编辑框_安装位置", edit_text_property), gbk("D:\\旧版"));
}

TEST_F(LoadInstallSettingsTest, NothingInTheWorkDirectoryGivesEmptySettingsAndNoLicence) {
  load_and_show_install_settings();
  EXPECT_EQ(install_settings().product_name, "");
  EXPECT_EQ(install_settings().install_path, "");
  EXPECT_TRUE(interface_pictures().big_picture.empty());
  EXPECT_TRUE(shortcut_records().empty());
  EXPECT_TRUE(finish_options().empty());
  // Without a licence, both licence controls sit at left 999.
  EXPECT_EQ(field("一_选择框_许可协议", property_left), "999");
  EXPECT_EQ(field("一_标签_许可协议", property_left), "999");
}

TEST_F(LoadInstallSettingsTest, HostileFilesGiveEmptyValuesWithoutHarm) {
  // A data.ini beyond the profile files' bound with a hostile count, and pictures that are no pictures.
  Bytes huge = crlf_gbk("[墨砾软件安装配置]\n墨砾软件名称=大\n[新建快捷方式参数]\n欲运行的次数=2147483647\n");
  // Padding with 'x' to one byte past profile_file_size_limit makes the file too large to read at
  // all, so even the product name near its start comes back empty and the huge count creates
  // nothing.
  huge.resize(profile_file_size_limit + 1, 'x');
  put("data.ini", huge);
  put("setup.ico", {});
  put(gbk("界面大图片.jpg"), to_bytes("not a jpeg"));
  load_install_settings(package_state());
  EXPECT_EQ(install_settings().product_name, "");
  EXPECT_TRUE(shortcut_records().empty());
  EXPECT_TRUE(interface_pictures().window_icon.empty());
}

TEST_F(LoadInstallSettingsTest, ALargeDataIniReadsItsValues) {
  // 50 MB, far beyond any real settings file, with a hostile count: read all the same.
  Bytes large = crlf_gbk("[墨砾软件安装配置]\n墨砾软件名称=大\n[新建快捷方式参数]\n欲运行的次数=2147483647\n"
                         "参数快捷方式名1=甲\n");
  // 50u << 20 is 52,428,800 bytes; this file stays readable, and the count of 2147483647 is capped
  // at 999 records, the first holding the only name given.
  large.resize(50u << 20, 'x');
  put("data.ini", large);
  load_install_settings(package_state());
  EXPECT_EQ(install_settings().product_name, gbk("大"));
  ASSERT_EQ(shortcut_records().size(), 999u);
  EXPECT_EQ(shortcut_records()[0].name, gbk("甲"));
}

TEST_F(LoadInstallSettingsTest, AHostileCountIsCapped) {
  put("data.ini", crlf_gbk("[新建快捷方式参数]\n欲运行的次数=2147483647\n[解压后运行的参数]\n欲运行的次数=99999\n"));
  load_install_settings(package_state());
  // 2147483647 and 99999 both come down to 999.
  EXPECT_EQ(shortcut_records().size(), 999u);
  EXPECT_EQ(after_extract_commands().size(), 999u);
}

}  // namespace
