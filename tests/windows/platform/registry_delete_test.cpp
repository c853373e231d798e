// delete_registry_item on the real registry: a value, else the key of the whole path.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/registry.h"

namespace registry_delete_test {

// The narrow and wide forms name the same key; the wide one is used for cleanup through the W
// functions.
const char key[] = "Software\\RegistryDeleteTest";
const wchar_t wide_key[] = L"Software\\RegistryDeleteTest";

class RegistryDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removes leftovers from an earlier run. The second write creates Sub and Deeper along its
    // path.
    RegDeleteTreeW(HKEY_CURRENT_USER, wide_key);
    ASSERT_TRUE(write_registry_item(registry_current_user, Text(key) + "\\V", Text("v")));
    ASSERT_TRUE(write_registry_item(registry_current_user, Text(key) + "\\Sub\\Deeper\\X", Text("x")));
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, wide_key); }
  static bool key_exists(const Text& path) {
    // A key counts as existing when it can be opened.
    return open_registry_key(registry_current_user, path, false).is_valid();
  }
};

TEST_F(RegistryDeleteTest, AValueGoesAndItsKeyStays) {
  EXPECT_TRUE(delete_registry_item(registry_current_user, Text(key) + "\\V"));
  EXPECT_EQ(read_registry_item_text(registry_current_user, Text(key) + "\\V"), "");
  EXPECT_TRUE(key_exists(Text(key) + "\\Sub"));
}

TEST_F(RegistryDeleteTest, WithoutSuchValueTheKeyGoesWithEverythingBelow) {
  // Sub has no value of that name, so the key Sub goes along with Deeper below it.
  EXPECT_TRUE(delete_registry_item(registry_current_user, Text(key) + "\\Sub"));
  EXPECT_FALSE(key_exists(Text(key) + "\\Sub"));
  EXPECT_TRUE(key_exists(key));
  // The sibling value V is untouched.
  EXPECT_EQ(read_registry_item_text(registry_current_user, Text(key) + "\\V"), "v");
}

TEST_F(RegistryDeleteTest, RootsAndKeysRightBelowThemAreNeverDeletedWhole) {
  // The empty path and "\\" name the root itself, and "Software" is a key directly below it.
  for (const char* path : {"Software", "Software\\", "", "\\"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(delete_registry_item(registry_current_user, path));
  }
  EXPECT_TRUE(key_exists(key));
  EXPECT_FALSE(delete_registry_item(registry_current_user, Text(key) + "\\Missing"));
  // Root 0 is not a root, so nothing is deleted.
  EXPECT_FALSE(delete_registry_item(0, Text(key) + "\\V"));  // no such root
  EXPECT_EQ(read_registry_item_text(registry_current_user, Text(key) + "\\V"), "v");
}

}  // namespace
