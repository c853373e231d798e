/*
 * Tests reading the registry: text comes back as GBK, expandable text is expanded, a trailing
 * backslash reads the default value, and missing or non-text values give empty text. Raw bytes are
 * returned for binary values and GBK bytes for text. Every test plants its values with the wide
 * API into a key with a Chinese name under HKEY_CURRENT_USER. TearDown closes that key and deletes
 * the whole test tree, so each test starts empty.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"

namespace registry_test {

// Values are planted with the W functions so the test does not rest on our own writer.
const wchar_t test_key[] = L"Software\\LanzhouRegistryTest\\产品";
// The trailing backslash means that appending a value name gives key plus value, while the path
// alone names the default value.
const Text test_path = "Software\\LanzhouRegistryTest\\\xb2\xfa\xc6\xb7\\";  // ...\产品\ .
const Text chinese_value = "\xce\xbb\xd6\xc3";                                // 位置

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This opens the key if an earlier run left it, and creates it otherwise.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, test_key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\LanzhouRegistryTest");
  }
  void set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }
  // The size includes the terminator: L"default" has 7 characters and so gives (7 + 1) * 2 = 16
  // bytes.
  void set_text(const wchar_t* name, DWORD type, const std::wstring& text) {
    set(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  HKEY key_ = nullptr;
};

TEST_F(RegistryTest, TextValuesComeBackAsGbk) {
  // The Chinese folder names must come back as their GBK bytes.
  set_text(L"位置", REG_SZ, L"D:\\应用\\工具\\uninst.exe");
  EXPECT_EQ(read_registry_item_text(registry_current_user, test_path + chinese_value),
            "D:\\\xd3\xa6\xd3\xc3\\\xb9\xa4\xbe\xdf\\uninst.exe");
}

TEST_F(RegistryTest, ExpandableTextIsExpanded) {
  // The expansion uses this process's environment, which the expected result below relies on.
  SetEnvironmentVariableW(L"LANZHOU_TEST_DIR", L"C:\\扩展");
  set_text(L"expand", REG_EXPAND_SZ, L"%LANZHOU_TEST_DIR%\\x");
  EXPECT_EQ(read_registry_item_text(registry_current_user, test_path + "expand"), "C:\\\xc0\xa9\xd5\xb9\\x");
}

TEST_F(RegistryTest, ATrailingBackslashReadsTheDefaultValue) {
  // A null name writes the key's default value.
  set_text(nullptr, REG_SZ, L"default");
  EXPECT_EQ(read_registry_item_text(registry_current_user, test_path), "default");
}

TEST_F(RegistryTest, MissingOrForeignValuesGiveNothing) {
  const DWORD number = 7;
  set(L"number", REG_DWORD, &number, sizeof number);
  // A REG_DWORD is not text, so it reads as empty.
  EXPECT_EQ(read_registry_item_text(registry_current_user, test_path + "number"), "");
  EXPECT_EQ(read_registry_item_text(registry_current_user, test_path + "absent"), "");
  EXPECT_EQ(read_registry_item_text(registry_current_user, "Software\\LanzhouNoSuchKey\\v"), "");
  EXPECT_EQ(read_registry_item_text(0, test_path + "number"), "");
  // 0 and 6 name no root, so they give empty text as well.
  EXPECT_EQ(read_registry_item_text(6, test_path + "number"), "");
  EXPECT_TRUE(read_registry_item_bytes(registry_current_user, test_path + "absent").empty());
}

TEST_F(RegistryTest, BytesAreRawForBinaryAndGbkForText) {
  const BYTE binary[] = {0x01, 0x00, 0xff, 0x02};
  set(L"\x76ae\x80a4", REG_BINARY, binary, sizeof binary);  // 皮肤
  // The value is planted under a wide name and read back under its GBK spelling.
  EXPECT_EQ(read_registry_item_bytes(registry_current_user, test_path + "\xc6\xa4\xb7\xf4"),
            Bytes(binary, binary + sizeof binary));
  set_text(L"text", REG_SZ, L"真");
  // Text read as bytes comes back as GBK with one zero byte at the end: the two bytes of 真
  // followed by 0.
  EXPECT_EQ(read_registry_item_bytes(registry_current_user, test_path + "text"), (Bytes{0xd5, 0xe6, 0}));
}

TEST_F(RegistryTest, TextWithoutTerminatorIsReadWhole) {
  const wchar_t raw[] = {L'a', L'b'};
  set(L"raw", REG_SZ, raw, sizeof raw);
  EXPECT_EQ(read_registry_item_text(registry_current_user, test_path + "raw"), "ab");
}

TEST(RegistryRoots, LocalMachineIsRootFour) {
  // Present in every Windows installation and every Wine prefix.
  EXPECT_FALSE(read_registry_item_text(registry_local_machine,
                                       "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRoot").empty());
}

}  // namespace
