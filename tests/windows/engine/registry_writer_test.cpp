// The registry writer on the real registry, read back with the system's reg.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/registry_writer.h"
#include "engine_test_support.h"
#include "platform/files.h"
#include "platform/shell_folders.h"

namespace registry_writer_test {

// The same key as key below, in wide form, for reg_export.
const std::wstring wide_key = L"HKEY_CURRENT_USER\\Software\\岚舟测试\\写入";

class RegistryWriterTest : public ::testing::Test {
 protected:
  // Deleting the whole test tree removes every key the tests created, including the import's.
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\岚舟测试"); }
  static Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }
  const Text key = g("HKEY_CURRENT_USER\\Software\\岚舟测试\\写入");
  RegistryWriter writer;
};

TEST_F(RegistryWriterTest, EightOperationsReadBackWithChineseNames) {
  EXPECT_TRUE(writer.write_text_value(key, g("名称"), g("值 一")));
  // Each CRLF becomes one zero separator: "a\r\nb" is stored as a, zero, b, zero in UTF-16, which
  // the export shows as 61,00,00,00,62,00,00,00.
  EXPECT_TRUE(writer.write_multi_text_value(key, g("多行"), "a\r\nb"));
  EXPECT_TRUE(writer.write_expand_text_value(key, g("展开"), "%X%"));
  EXPECT_TRUE(writer.write_binary_value(key, g("二进制"), {0x01, 0xff}));
  EXPECT_TRUE(writer.write_dword_value(key, g("数"), 0x12345678));
  // Type 0 is REG_NONE: the bytes are stored as given.
  EXPECT_TRUE(writer.write_registry_value(key, g("无类型"), {0x41, 0x00}, 0));
  // An empty name writes the key's default value, shown as @; type 1 is REG_SZ.
  EXPECT_TRUE(writer.write_registry_value(key, "", to_bytes(g("默认")), 1));

  const std::wstring exported = reg_export(wide_key);
  ASSERT_NE(exported.find(L"[" + wide_key + L"]"), std::wstring::npos) << "no key in the export";
  struct Line {
    const wchar_t* what;
    std::wstring line;
  };
  const Line lines[] = {
      // The system adds one terminator to text data that a zero follows in memory, for
      // the ANSI call on a zero-terminated text as for ours: so no closing pair for 7.
      {L"text", L"\"名称\"=\"值 一\"\r\n"},
      {L"CRLF as zero", L"\"多行\"=hex(7):61,00,00,00,62,00,00,00\r\n"},
      {L"expandable text", L"\"展开\"=hex(2):25,00,58,00,25,00,00,00\r\n"},
      {L"binary", L"\"二进制\"=hex:01,ff\r\n"},
      {L"dword", L"\"数\"=dword:12345678\r\n"},
      {L"type 0", L"\"无类型\"=hex(0):41,00\r\n"},
      {L"default value", L"@=\"默认\"\r\n"},
  };
  // The whole export is printed with any missing line so a failure shows what was written.
  for (const Line& l : lines) EXPECT_NE(exported.find(l.line), std::wstring::npos) << l.what << "\n" << exported;
}

TEST_F(RegistryWriterTest, OnlyTheFourRootNamesOpenAKey) {
  EXPECT_TRUE(writer.open_registry_key_path(key + "\\a\\b", true).is_valid());  // every level created
  EXPECT_TRUE(writer.open_registry_key_path(key + "\\a\\b", false).is_valid());
  EXPECT_FALSE(writer.open_registry_key_path(key + "\\missing", false).is_valid());
  // Asking to create is not enough: a root outside the four names gives no key.
  EXPECT_FALSE(writer.open_registry_key_path("HKEY_CURRENT_CONFIG\\Software\\LanzhouTest", true).is_valid());
  // A bare root name with no key below it is refused too.
  EXPECT_FALSE(writer.open_registry_key_path("HKEY_CURRENT_USER", true).is_valid());
  EXPECT_FALSE(writer.write_text_value("HKEY_CURRENT_CONFIG\\Software\\LanzhouTest", "v", "x"));
  HKEY probe = nullptr;
  // Confirms the refused writes created nothing under HKEY_CURRENT_CONFIG.
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_CONFIG, L"Software\\LanzhouTest", 0, KEY_READ, &probe), ERROR_SUCCESS);
}

TEST_F(RegistryWriterTest, ImportRunsTheRegistryEditorSilently) {
  const Text file = special_folder_path(special_folder_temp) + g("导入.reg");
  ASSERT_TRUE(write_whole_file(file, utf16_reg_file(L"[HKEY_CURRENT_USER\\Software\\岚舟测试\\导入]\r\n\"名\"=\"值\"\r\n")));
  // The import runs as a separate process; an id of 0 means it never started, and the test waits
  // for it to end before reading the key back.
  const StartedProcess editor = writer.import_reg_file(file);
  ASSERT_NE(editor.id(), 0u);
  editor.wait_for_end();
  EXPECT_NE(reg_export(L"HKEY_CURRENT_USER\\Software\\岚舟测试\\导入").find(L"\"名\"=\"值\""), std::wstring::npos);
  DeleteFileW(to_wide(file).c_str());
}

}  // namespace
