/*
 * Tests the registry writer by writing through the GBK text layer and reading back with the wide W
 * API directly, so the checks do not depend on the layer's own reader. Text values must become
 * UTF-16 REG_SZ, byte values REG_BINARY, and multi-text values are converted from GBK while other
 * types keep their bytes as given. TearDown removes the whole test tree after each fixture test. A
 * second suite checks which registry view an HKLM SOFTWARE write lands in for this build's width.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"

namespace registry_write_test {

const Text key_path = "Software\\LanzhouRegistryWrite\\\xb2\xfa\xc6\xb7";  // ...\产品
const Text value_name = "\xce\xbb\xd6\xc3";                               // 位置

class RegistryWriteTest : public ::testing::Test {
 protected:
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\LanzhouRegistryWrite"); }

  // The value as the W functions see it, bypassing our reader.
  static bool query(const wchar_t* name, DWORD& type, std::wstring& data) {
    HKEY key = nullptr;
    // This wide path is key_path as UTF-16, so changing key_path means changing this literal to
    // match.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\LanzhouRegistryWrite\\产品", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    wchar_t buffer[256] = {};
    DWORD size = sizeof buffer;
    const bool found = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    data.assign(buffer, size / sizeof(wchar_t));
    return found;
  }
};

TEST_F(RegistryWriteTest, TextIsStoredAsUtf16WithItsTerminator) {
  ASSERT_TRUE(write_registry_item(registry_current_user, key_path + "\\" + value_name, Text("D:\\\xd3\xa6\xd3\xc3")));
  DWORD type = 0;
  std::wstring data;
  ASSERT_TRUE(query(L"位置", type, data));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // A REG_SZ value's stored bytes include its terminating null, so the query returns one extra
  // L'\0' after the text.
  EXPECT_EQ(data, std::wstring(L"D:\\应用") + L'\0');
}

TEST_F(RegistryWriteTest, BytesAreStoredAsBinaryAndTheKeyIsCreated) {
  // The key under key_path does not exist yet, so this write must create it as well as the value.
  ASSERT_TRUE(write_registry_item(registry_current_user, key_path + "\\bin", Bytes{0x00, 0xff}));
  ASSERT_TRUE(write_registry_item(registry_current_user, key_path + "\\empty", Bytes{}));
  EXPECT_EQ(read_registry_item_bytes(registry_current_user, key_path + "\\bin"), (Bytes{0x00, 0xff}));
  DWORD type = 0;
  std::wstring data;
  ASSERT_TRUE(query(L"empty", type, data));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  // A zero-length Bytes still creates a value: the query succeeds with REG_BINARY and no data.
  EXPECT_TRUE(data.empty());
}

TEST_F(RegistryWriteTest, TextTypesAreConvertedFromGbkOtherTypesAreRaw) {
  const RegistryKey key = open_registry_key(registry_current_user, key_path, true);
  ASSERT_TRUE(key.is_valid());
  // The multi-text type makes set_registry_value convert these GBK bytes to UTF-16 before storing
  // them.
  ASSERT_TRUE(set_registry_value(key, "multi", registry_type_multi_text, {'a', 0, 0xd5, 0xe6}));  // a, 真
  // A DWORD value is stored byte for byte, so reading it back gives the same four bytes.
  ASSERT_TRUE(set_registry_value(key, "raw", registry_type_dword, {1, 2, 3, 4}));
  DWORD type = 0;
  std::wstring data;
  ASSERT_TRUE(query(L"multi", type, data));
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  // Only the first three units are compared: 'a', the separating null and the converted character.
  // The terminators after them are not checked.
  EXPECT_EQ(data.substr(0, 3), std::wstring(L"a\0真", 3));
  EXPECT_EQ(read_registry_item_bytes(registry_current_user, key_path + "\\raw"), (Bytes{1, 2, 3, 4}));
}

TEST_F(RegistryWriteTest, OpeningWithoutCreateNeedsTheKey) {
  EXPECT_FALSE(open_registry_key(registry_current_user, key_path + "\\none", false).is_valid());
  // Root 0 is not a known root, so opening fails even when create is asked for.
  EXPECT_FALSE(open_registry_key(0, "Software", true).is_valid());
  EXPECT_FALSE(set_registry_value(RegistryKey(), "v", registry_type_text, {'x'}));
  RegistryKey moved = open_registry_key(registry_current_user, key_path, true);
  RegistryKey target;
  target = std::move(moved);
  EXPECT_TRUE(target.is_valid());
  // Move assignment takes the handle, so the source is left invalid and only target holds the key.
  EXPECT_FALSE(moved.is_valid());
}

}  // namespace

namespace registry_write_test {

bool key_in_view(REGSAM view) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\LanzhouRegistryView", 0, KEY_READ | view, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// A 32-bit build on 64-bit Windows writes the 32-bit view (Wow6432Node); a build of the
// system's own width writes the native view.
TEST(RegistryView, LocalMachineSoftwareIsWrittenInThisBuildsView) {
  ASSERT_TRUE(write_registry_item(registry_local_machine, "SOFTWARE\\LanzhouRegistryView\\v", Text("x")));
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  // A 64-bit process on 64-bit Windows is not under WOW64, so it expects the key in the 64-bit
  // view.
  EXPECT_TRUE(key_in_view(wow64 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY));
  // Only under WOW64 are the two views distinct, so only then must the key be absent from the
  // 64-bit view.
  if (wow64) {
    EXPECT_FALSE(key_in_view(KEY_WOW64_64KEY));
  }
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\LanzhouRegistryView");
}

}  // namespace
