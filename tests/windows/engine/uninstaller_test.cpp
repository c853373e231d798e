// uninst.ini, the uninstall key and uninst.exe made from this test program, which
// carries the program's icon and a mode field behind its image as setup.exe does.
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/icon_resource.h"
#include "engine/uninstall_record.h"
#include "engine/uninstaller_image.h"
#include "engine/install_run.h"
#include "engine/registry_list.h"
#include "engine_test_support.h"
#include "package/install_settings.h"
#include "package/marker_fields.h"
#include "package/named_section.h"
#include "package/shortcut_records.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/registry.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "support/fresh_process_state.h"
#include "test_files.h"
#include "wizard/window_template.h"
#include "wizard/wizard_texts.h"

namespace uninstaller_test {

// Converts a UTF-8 literal from this source to GBK text, the encoding in which the record lines,
// registry names and captions below are compared.
Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

// Built at run time, so this program's image never holds the pattern itself.
Bytes field(const std::string& mode) {
  // The field opens with a zero byte. With the two 16-byte GBK markers, two 0x01 bytes and a
  // 5-byte mode such as "vuq-2", it is 1 + 16 + 1 + 5 + 16 + 1 = 40 bytes, the size the
  // uninstaller tests add to the image.
  Bytes bytes{0x00};
  const Text text = g("VUQ-mark=配置包A") + '\x01' + mode + g("VUQ-mark=配置包B") + '\x01';
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

Text own_file() { return program_directory() + "\\" + program_file_name(); }

// Leaves the first 22 bytes zero and fills the rest. The first test expects only the fill bytes,
// 1000 of them for SetUp's icon, at the start of the program's icon slot.
Bytes ico_file(std::size_t image_size, std::uint8_t fill) {
  Bytes file(22 + image_size, fill);
  std::fill(file.begin(), file.begin() + 22, 0);
  return file;
}

// Where this program's image ends: the zero byte before its field.
std::size_t image_length(const Bytes& own) {
  // The search pattern is bytes 1 to 17 of an empty field: the start marker and its 0x01, without
  // the leading zero.
  const Bytes empty_field = field("");
  const Bytes start(empty_field.begin() + 1, empty_field.begin() + 18);
  const std::int64_t position = find_bytes(own, start);
  // The image is taken to end two bytes before the marker, so a marker found at offset 1,000 gives
  // 998. No marker gives 0, which the first test rejects.
  return position == -1 ? 0 : static_cast<std::size_t>(position - 2);
}

// Key under HKEY_LOCAL_MACHINE that create_uninstaller fills; value_path appends the product name
// and a value name to it.
const Text uninstall_key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// SetUp fills the settings, pictures and shortcut list that create_uninstaller reads; TearDown
// deletes the product's key under uninstall_key.
class UninstallerTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // Built for each test because the first test reads the status line caption back after
    // create_uninstaller.
    build_window_template();
    InstallSettings& s = install_settings();
    s.product_name = g("岚舟卸载产品");
    s.version = "2.0";
    s.company = g("岚舟公司");
    s.main_program = "bin\\app.exe";
    // Installing into the scratch folder puts uninst.ini and uninst.exe where path() looks for
    // them.
    s.install_path = folder_;
    // The small picture and the skin come back as binary registry values. The large picture is
    // left unset and is expected as an empty binary value.
    interface_pictures().small_picture = {1, 2, 3};
    interface_pictures().uninstaller_icon = ico_file(1000, 0x5A);
    interface_pictures().skin_file = {9};
    ShortcutRecord app;
    app.name = "App";
    // The two locations are split on the GBK full-width comma. The trailing backslash of the
    // second still gives a single separator, as in D:\b\App.lnk in the expected record.
    app.locations = "D:\\a" + g("，") + "D:\\b\\";
    app.remove_at_uninstall = true;
    ShortcutRecord kept;
    kept.name = "Kept";
    kept.locations = "D:\\c";
    // Kept is record 1 and App is record 2. Only App is removed at uninstall, so the record counts
    // 2 but lists only 快捷方式2.
    shortcut_records() = {kept, app};
  }
  void TearDown() override {
    // Deletes the same key that value_path addresses in GBK, written here as a wide literal, so a
    // failed test leaves no entry behind.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟卸载产品");
    ScratchFolder::TearDown();
  }
  Text value_path(const std::string& name) const { return uninstall_key + g("岚舟卸载产品") + "\\" + g(name); }

  FreshProcessState state;
  RegistryImports imports;
};

TEST_F(UninstallerTest, RecordKeyAndUninstallerFromTheProgramsOwnFile) {
  create_uninstaller(install_run(imports));

  // Each location becomes location, backslash, name and ".lnk", followed by the GBK comma, all on
  // the one 快捷方式2 line.
  const Text record = g("[墨砾软件卸载配置]\r\n软件名称=岚舟卸载产品\r\n软件版本=2.0\r\n卸载路径=") + folder_ +
                      g("\r\n快捷方式个数=2\r\n快捷方式2=D:\\a\\App.lnk，D:\\b\\App.lnk，\r\n");
  const Bytes written = read_whole_file(path("uninst.ini"));
  EXPECT_EQ(Text(written.begin(), written.end()), record);

  // DisplayIcon is the install path joined with main_program. DisplayName is the product name, a
  // space and the version.
  EXPECT_EQ(read_registry_item_text(registry_local_machine, value_path("DisplayIcon")), folder_ + "\\bin\\app.exe");
  EXPECT_EQ(read_registry_item_text(registry_local_machine, value_path("banquan")), g("岚舟公司"));
  EXPECT_EQ(read_registry_item_text(registry_local_machine, value_path("DisplayName")), g("岚舟卸载产品 2.0"));
  EXPECT_EQ(read_registry_item_text(registry_local_machine, value_path("DisplayVersion")), "2.0");
  // Texts are stored with their terminating zero.
  EXPECT_EQ(read_registry_item_bytes(registry_local_machine, value_path("UninstallString")),
            to_bytes(folder_ + "\\uninst.exe" + '\0'));
  EXPECT_EQ(read_registry_item_bytes(registry_local_machine, value_path("界面小图片")), (Bytes{1, 2, 3}));
  EXPECT_EQ(read_registry_item_bytes(registry_local_machine, value_path("z皮肤")), (Bytes{9}));
  // The export shows value types the readers above cannot: an empty binary value for the never-set
  // large picture, and DisplayVersion as a plain string.
  const std::wstring exported = reg_export(
      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟卸载产品");
  EXPECT_NE(exported.find(L"\"界面大图片\"=hex:\r\n"), std::wstring::npos) << "empty picture";
  EXPECT_NE(exported.find(L"\"DisplayVersion\"=\"2.0\"\r\n"), std::wstring::npos);

  EXPECT_EQ(property_as_text(read_unit_property(unit_named(status_line_name), label_caption_property)),
            g("创建卸载程序 :") + folder_ + "\\uninst.exe");

  // The expected uninstaller is rebuilt from this test program's own file, which must carry a
  // field and an icon for the comparison to mean anything.
  const Bytes own = read_whole_file(own_file());
  const std::size_t image = image_length(own);
  ASSERT_GT(image, 0u) << "the test program carries no mode field";
  const auto icon = find_program_icon_offset(own);
  ASSERT_TRUE(icon) << "the test program carries no 16,936-byte RT_ICON 1";
  const Bytes uninstaller = read_whole_file(path("uninst.exe"));
  // Image plus the 40-byte field for mode "vuq-2"; neither the program's own field nor anything
  // after it is copied.
  ASSERT_EQ(uninstaller.size(), image + 40);
  EXPECT_EQ(Bytes(uninstaller.begin() + static_cast<std::ptrdiff_t>(image), uninstaller.end()), field("vuq-2"));
  EXPECT_EQ(read_package_mode(path("uninst.exe")), "vuq-2");
  // The icon is overwritten in place, so its offset in the copy matches the program's.
  EXPECT_EQ(find_program_icon_offset(uninstaller), icon);
  // Outside the icon slot every byte equals the program's. Inside it, offsets 0 to 999 hold the
  // 0x5A fill from the ico file and the rest of the slot is zero: icon + 999 is 0x5A and icon +
  // 1000 is 0.
  for (std::size_t i = 0; i < image; ++i) {
    const bool in_icon = i >= *icon && i < *icon + program_icon_image_size;
    const std::uint8_t expected = !in_icon ? own[i] : (i - *icon < 1000 ? 0x5A : 0x00);
    ASSERT_EQ(uninstaller[i], expected) << "byte " << i;
  }
}

TEST_F(UninstallerTest, InstallingAgainUpdatesTheRecordWhereItStands) {
  // Builds a one-entry registry list of named sections: a count, then path, type, data, REGoff1
  // and the value name. Only the name differs between the two runs.
  const auto registry_list = [](const std::string& value_name) {
    Bytes list;
    const auto add = [&](const std::string& name, const Text& content) {
      list = append_named_section(list, to_bytes(name), to_bytes(content));
    };
    add("num", "1");
    add("REGpath1", g("HKEY_CURRENT_USER\\Software\\岚舟测试"));
    add("REGtype1", "REG_SZ");
    add("REGdata1", "x");
    add("REGoff1", g("真"));
    add("REGname1", value_name);
    return list;
  };
  ShortcutRecord second = shortcut_records()[1];
  second.name = "Second";
  // The list becomes App, then a copy of App named Second. Both are removed at uninstall, so both
  // get a line in the first record.
  shortcut_records() = {shortcut_records()[1], second};
  install_settings().registry_file = registry_list("old");
  create_uninstaller(install_run(imports));
  // The install routine's last piece stands behind the registry section.
  const Bytes first = read_whole_file(path("uninst.ini"));
  const Bytes paths = to_bytes(g("卸载路径"));
  // Appending the section by hand puts a piece after the first run's content. The second run must
  // keep that piece at the end.
  ASSERT_TRUE(write_whole_file(path("uninst.ini"), append_named_section(first, paths, to_bytes("C:\\f"))));

  install_settings().version = "3.0";
  install_settings().registry_file = registry_list("new");
  // Clears Second's flag, yet the expected record still lists Second as 快捷方式2.
  shortcut_records()[1].remove_at_uninstall = false;
  create_uninstaller(install_run(imports));

  const Text lnk = g(".lnk，");
  const Bytes head = to_bytes(g("[墨砾软件卸载配置]\r\n软件名称=岚舟卸载产品\r\n软件版本=3.0\r\n卸载路径=") + folder_ +
                              g("\r\n快捷方式个数=2\r\n快捷方式1=D:\\a\\App") + lnk + "D:\\b\\App" + lnk +
                              g("\r\n快捷方式2=D:\\a\\Second") + lnk + "D:\\b\\Second" + lnk + "\r\n");
  const Bytes registry = to_bytes(g("卸载注册表"));
  // Expected: the new head with version 3.0, then the 卸载注册表 section holding only the new entry as
  // path\name plus CRLF, so the old entry is replaced. The hand-added C:\f section stays last.
  const Bytes expected = append_named_section(
      append_named_section(head, registry, to_bytes(g("HKEY_CURRENT_USER\\Software\\岚舟测试\\new\r\n"))), paths,
      to_bytes("C:\\f"));
  EXPECT_EQ(read_whole_file(path("uninst.ini")), expected);
  // Removes the HKEY_CURRENT_USER key named by the registry list's path.
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\岚舟测试");
}

TEST_F(UninstallerTest, AnIconTooLargeKeepsTheProgramsIcon) {
  // One byte more than the icon slot holds, so no icon is written and the image is copied byte for
  // byte.
  write_uninstaller_image(own_file(), path("uninst.exe"), ico_file(program_icon_image_size + 1, 0x77));
  const Bytes own = read_whole_file(own_file());
  const std::size_t image = image_length(own);
  const Bytes uninstaller = read_whole_file(path("uninst.exe"));
  ASSERT_EQ(uninstaller.size(), image + 40);
  EXPECT_TRUE(std::equal(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(image), uninstaller.begin()));
}

TEST_F(UninstallerTest, ProgramImageBeyondTheFirstChunk) {
  struct Case {
    const char* what;
    std::size_t image;
  };
  // With a 5,242,872-byte image, the 16-byte marker starts at 5,242,873, after the field's zero,
  // and ends at 5,242,888. It straddles offset 5,242,880 (5 MiB). The second case puts the whole
  // field beyond that offset.
  const Case cases[] = {
      {"marker across the chunk boundary", 5'242'880 - 8},
      {"field in the second chunk", 6'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes setup(c.image);
    // Varying bytes make a prefix taken from the wrong offset fail the content comparison. The
    // 1000 bytes of 0x33 after the field must reach neither result.
    for (std::size_t i = 0; i < setup.size(); ++i) setup[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const Bytes tail = field("vuq-1");
    setup.insert(setup.end(), tail.begin(), tail.end());
    setup.insert(setup.end(), 1000, 0x33);
    ASSERT_TRUE(write_whole_file(path("big.exe"), setup));
    // The prefix stops before the field's zero byte as well as before the marker, so its length
    // equals the image.
    const Bytes prefix = read_file_prefix_before_marker(path("big.exe"), to_bytes(g("VUQ-mark=配置包A")));
    ASSERT_EQ(prefix.size(), c.image);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), setup.begin()));

    write_uninstaller_image(path("big.exe"), path("uninst.exe"), {});
    const Bytes uninstaller = read_whole_file(path("uninst.exe"));
    ASSERT_EQ(uninstaller.size(), c.image + 40);
    // The source field says vuq-1, but the uninstaller gets a fresh vuq-2 field.
    EXPECT_EQ(read_package_mode(path("uninst.exe")), "vuq-2");
  }
}

TEST_F(UninstallerTest, WithoutMarkerTheUninstallerIsOnlyTheField) {
  ASSERT_TRUE(write_whole_file(path("plain.exe"), Bytes(5000, 0x41)));
  // Without a marker no image is copied; the output is the bare 40-byte field. An empty file
  // likewise gives an empty prefix.
  write_uninstaller_image(path("plain.exe"), path("uninst.exe"), {});
  EXPECT_EQ(read_whole_file(path("uninst.exe")), field("vuq-2"));
  ASSERT_TRUE(write_whole_file(path("empty.exe"), {}));
  EXPECT_TRUE(read_file_prefix_before_marker(path("empty.exe"), to_bytes(g("VUQ-mark=配置包A"))).empty());
}

// Windows' CREATE_ALWAYS refuses to overwrite a hidden file: the older uninstaller stays as
// it was instead of getting this run's field appended behind its own. Wine overwrites
// hidden files, so there the case cannot be made and skips itself.
TEST_F(UninstallerTest, AnUninstallerThatCannotBeReplacedIsLeftUnchanged) {
  const Bytes image = to_bytes("older image");
  const Bytes own_field = field("vuq-2");
  const Bytes older = concat_bytes({&image, &own_field});
  ASSERT_TRUE(write_whole_file(path("uninst.exe"), older));
  ASSERT_TRUE(SetFileAttributesW(to_wide(path("uninst.exe")).c_str(), FILE_ATTRIBUTE_HIDDEN));
  // Probes the file system: if a hidden file can be overwritten, this case cannot be made.
  if (write_whole_file(path("uninst.exe"), Bytes{0x4D})) {
    SetFileAttributesW(to_wide(path("uninst.exe")).c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this file system replaces hidden files";
  }

  // Returns false and leaves the older file as it was, rather than appending a second field to it.
  EXPECT_FALSE(write_uninstaller_image(own_file(), path("uninst.exe"), {}));
  EXPECT_EQ(read_whole_file(path("uninst.exe")), older);
  // Clears the hidden attribute again before the scratch folder is removed.
  SetFileAttributesW(to_wide(path("uninst.exe")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
