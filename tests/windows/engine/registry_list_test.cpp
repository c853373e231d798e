// The registry list applied on the real registry, with the registry editor's imports.
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/registry_list.h"
#include "engine/install_run.h"
#include "engine_test_support.h"
#include "package/install_settings.h"
#include "package/named_section.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"
#include "support/fresh_process_state.h"
#include "test_files.h"

namespace registry_list_test {

// The tests write their texts as UTF-8 literals and hand them to the engine converted to GBK text.
Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

const std::wstring uninstall_key = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟列表产品";

class RegistryListTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // The install path is the scratch folder, so %InstallPath% expands to folder_ and the record
    // lands inside it.
    install_settings().install_path = folder_;
    install_settings().product_name = g("岚舟列表产品");
    // The record starts with this head section, so each test can check exactly what the engine
    // appends behind it.
    record_head = to_bytes(g("[墨砾软件卸载配置]\r\n软件名称=岚舟列表产品\r\n"));
    ASSERT_TRUE(write_whole_file(record_path(), record_head));
  }
  void TearDown() override {
    // Waiting for the started imports before deleting the keys means an import still running
    // cannot write them again afterwards.
    finish_registry_imports(imports, 30'000);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\岚舟测试");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟列表产品");
    ScratchFolder::TearDown();
  }
  Text record_path() const { return folder_ + "\\uninst.ini"; }
  void add(const Text& name, const Text& content) {
    list = append_named_section(list, to_bytes(name), to_bytes(content));
  }
  // One list entry is five named sections sharing the number n; for example, n = 3 gives REGpath3,
  // REGtype3, REGdata3, REGoff3 and REGname3.
  void add_entry(int n, const Text& path, const Text& type, const Text& data, const Text& remove, const Text& name) {
    const std::string i = std::to_string(n);
    add("REGpath" + i, path);
    add("REGtype" + i, type);
    add("REGdata" + i, data);
    add("REGoff" + i, remove);
    add("REGname" + i, name);
  }
  // Builds a UTF-16 .reg file setting one string value under a test key, carried as Text so that
  // it can stand as an entry's REGdata.
  static Text reg_file(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    const Bytes file = utf16_reg_file(L"[HKEY_CURRENT_USER\\Software\\岚舟测试\\" + key + L"]\r\n\"" + name +
                                      L"\"=\"" + value + L"\"\r\n");
    return Text(file.begin(), file.end());
  }
  // Only the count of VUQ*.reg files left in the temp folder matters, so each match is named by
  // its index.
  static std::vector<Text> temp_reg_files() {
    std::vector<Text> names;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = to_wide(special_folder_path(special_folder_temp)) + L"VUQ*.reg";
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // The do-while is needed because FindFirstFileW has already returned the first match.
    do names.push_back(std::to_string(names.size())); while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  FreshProcessState state;
  RegistryImports imports;
  Bytes list;
  Bytes record_head;
};

TEST_F(RegistryListTest, EntriesAreWrittenImportedAndRecorded) {
  const Text key = g("HKEY_CURRENT_USER\\Software\\岚舟测试\\列表");
  const Text yes = g("真");
  // num says eight entries, matching add_entry calls 1 to 8.
  add("num", "8");
  add_entry(1, key, "REG_SZ", "%InstallPath%\\app.exe", yes, g("路径"));
  add_entry(2, key, "REG_BINARY", "0A, 0b 1C", g("假"), g("二进制"));
  add_entry(3, key, "REG_DWORD", "123abc", yes, g("数"));
  add_entry(4, key, "reg_sz", "abcd", "", g("未知"));  // takes REG_DWORD from entry 3
  // The "file" type entries carry whole .reg files as data, with an empty path.
  add_entry(5, "", "file", reg_file(L"文件一", L"甲", L"1"), yes, "x");
  add_entry(6, "", "file", reg_file(L"文件二", L"乙", L"2"), "", "");
  // HKEY_CURRENT_CONFIG is not one of the root names the writer opens, so this entry is recorded
  // but never written.
  add_entry(7, "HKEY_CURRENT_CONFIG\\Software\\LanzhouTest", "REG_SZ", "x", yes, "v");
  add_entry(8, "%InstallPath%", "REG_SZ", "x", yes, "%InstallPath%");
  install_settings().registry_file = list;
  interface_pictures().skin_file = {0x53, 0x4b, 0x00, 0x4e};

  apply_registry_entries(install_run(imports));
  // The imports are waited for here so the export below sees what the two .reg files wrote.
  finish_registry_imports(imports, 30'000);

  const std::wstring exported = reg_export(L"HKEY_CURRENT_USER\\Software\\岚舟测试");
  // Binary data is read as hex pairs in either case, with commas and spaces as separators: "0A, 0b
  // 1C" becomes 0a,0b,1c.
  EXPECT_NE(exported.find(L"\"二进制\"=hex:0a,0b,1c\r\n"), std::wstring::npos) << "binary";
  // The DWORD is taken from the leading decimal digits: "123abc" gives 123, which is 0x7b.
  EXPECT_NE(exported.find(L"\"数\"=dword:0000007b\r\n"), std::wstring::npos) << "dword";
  // Under REG_DWORD the four characters are stored as bytes: 'a','b','c','d' are 61,62,63,64, read
  // little-endian as 0x64636261.
  EXPECT_NE(exported.find(L"\"未知\"=dword:64636261\r\n"), std::wstring::npos) << "earlier type";
  EXPECT_NE(exported.find(L"[HKEY_CURRENT_USER\\Software\\岚舟测试\\文件一]\r\n\"甲\"=\"1\""), std::wstring::npos)
      << "first import";
  EXPECT_NE(exported.find(L"[HKEY_CURRENT_USER\\Software\\岚舟测试\\文件二]\r\n\"乙\"=\"2\""), std::wstring::npos)
      << "second import";
  EXPECT_EQ(read_registry_item_text(registry_current_user, g("Software\\岚舟测试\\列表\\路径")),
            folder_ + "\\app.exe");
  HKEY config = nullptr;
  // The HKEY_CURRENT_CONFIG entry must not have created its key.
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_CONFIG, L"Software\\LanzhouTest", 0, KEY_READ, &config), ERROR_SUCCESS);

  // Lines for every entry with "真", written or not; behind the record's first section.
  const Text lines = key + "\\" + g("路径") + "\r\n" + key + "\\" + g("数") + "\r\n" + "\\x\r\n" +
                     "HKEY_CURRENT_CONFIG\\Software\\LanzhouTest\\v\r\n" + folder_ + "\\" + folder_ + "\r\n";
  // Entry 5's empty path gives the line \x, and entry 8 expands the placeholder in both path and
  // name, giving folder_\folder_. Entries 2, 4 and 6 lack 真 and add no line.
  EXPECT_EQ(read_whole_file(record_path()),
            append_named_section(record_head, to_bytes(g("卸载注册表")), to_bytes(lines)));
  // The skin bytes go under the product's uninstall key as the value z皮肤, kept byte for byte,
  // embedded zero included.
  EXPECT_EQ(read_registry_item_bytes(registry_local_machine,
                                     g("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟列表产品\\z皮肤")),
            (Bytes{0x53, 0x4b, 0x00, 0x4e}));
  // The list keeps the install directory in place of the placeholder.
  EXPECT_EQ(find_bytes(install_settings().registry_file, to_bytes("%InstallPath%")), -1);
  // The import files are cleaned up once the imports have finished.
  EXPECT_TRUE(temp_reg_files().empty()) << "import files left in the temp folder";
}

// With no registry list set, the record stays exactly its head, yet the skin is still written.
TEST_F(RegistryListTest, EmptyListStillWritesTheSkin) {
  interface_pictures().skin_file = {0x01, 0x02};
  apply_registry_entries(install_run(imports));
  EXPECT_EQ(read_whole_file(record_path()), record_head);
  EXPECT_EQ(read_registry_item_bytes(registry_local_machine,
                                     g("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟列表产品\\z皮肤")),
            (Bytes{0x01, 0x02}));
}

// A num that is not a number gives no entries, but a 卸载注册表 section is still appended, empty.
TEST_F(RegistryListTest, ListWithoutEntriesRecordsAnEmptySection) {
  add("num", "x");
  install_settings().registry_file = list;
  apply_registry_entries(install_run(imports));
  // The expected bytes are built by hand rather than with append_named_section, which fixes the
  // framing an empty section gets.
  Bytes expected = record_head;
  for (std::uint8_t b : to_bytes(g("卸载注册表"))) expected.push_back(b);
  expected.insert(expected.end(), {0x01, 0x01, 0x02, 0x03});
  for (std::uint8_t b : to_bytes(g("卸载注册表") + "end")) expected.push_back(b);
  EXPECT_EQ(read_whole_file(record_path()), expected);
}

}  // namespace
