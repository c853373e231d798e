// Which keys a listed registry line may delete as a whole: the product's own, deep
// enough, and never one of a subtree that the system or other programs share.
#include <gtest/gtest.h>

#include "engine/registry_guard.h"
#include "platform/registry.h"

namespace registry_guard_test {

struct KeyCase {
  int root;
  const char* path;
  bool removable;
};

const KeyCase key_cases[] = {
    // Deep enough and the product's own.
    {registry_current_user, "Software\\Vendor\\Product", true},
    {registry_current_user, "software\\vendor\\product\\sub", true},
    {registry_local_machine, "SOFTWARE\\Vendor\\Product", true},
    {registry_users, "S-1-5-21-1-2-3-1001\\Software\\Vendor\\Product", true},
    // Less than three levels below the hive.
    {registry_current_user, "Software\\Vendor", false},
    {registry_current_user, "Software\\\\Vendor\\", false},  // empty components are no level
    {registry_current_user, "Software", false},
    {registry_current_user, "", false},
    {registry_local_machine, "SOFTWARE\\Vendor", false},
    {registry_users, "S-1-5-21-1-2-3-1001\\Software\\Vendor", false},
    // The subtrees of the system and of every program.
    {registry_current_user, "Software\\Classes\\.myext\\shell", false},
    {registry_current_user, "SOFTWARE\\CLASSES\\CLSID\\{0}", false},
    {registry_current_user, "Software\\Microsoft\\Windows\\CurrentVersion", false},
    {registry_current_user, "Software\\Policies\\Vendor\\Product", false},
    {registry_current_user, "Software\\Wow6432Node\\Vendor\\Product", false},
    {registry_current_user, "Control Panel\\Desktop\\WindowMetrics", false},
    {registry_local_machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", false},
    {registry_local_machine, "SOFTWARE\\Classes\\exefile\\shell\\open", false},
    {registry_local_machine, "SOFTWARE\\Policies\\Microsoft\\Windows", false},
    {registry_local_machine, "SOFTWARE\\WOW6432Node\\Vendor\\Product", false},
    {registry_local_machine, "SYSTEM\\CurrentControlSet\\Services\\Tcpip", false},
    {registry_local_machine, "SAM\\SAM\\Domains\\Account", false},
    {registry_classes_root, "exefile\\shell\\open\\command", false},
    {registry_classes_root, "Vendor.Document\\shell\\open", false},
    {registry_current_config, "Software\\Fonts\\Vendor", false},
    {registry_users, ".DEFAULT\\Software\\Vendor\\Product", false},
    {registry_users, "S-1-5-18\\Software\\Vendor\\Product", false},
    {registry_users, "S-1-5-21-1-2-3-1001_Classes\\Vendor\\shell\\open", false},
    {registry_users, "S-1-5-21-1-2-3-1001\\Software\\Classes\\Vendor\\x", false},
    {0, "Software\\Vendor\\Product", false},  // an unknown root
    // 赂 (C2 5C): its trail byte is no separator, so this is two levels.
    {registry_current_user, "Software\\\xc2\x5cVendor", false},
};

TEST(RegistryGuard, ListedKeysGoWholeOnlyWhereTheyAreTheProductsOwn) {
  for (const KeyCase& c : key_cases) {
    SCOPED_TRACE(std::to_string(c.root) + " " + c.path);
    EXPECT_EQ(is_removable_listed_key(c.root, c.path), c.removable);
  }
}

TEST(RegistryGuard, SystemSubtrees) {
  EXPECT_TRUE(is_system_registry_key(registry_local_machine, "SOFTWARE"));
  EXPECT_TRUE(is_system_registry_key(registry_local_machine, "SOFTWARE\\Microsoft"));
  EXPECT_FALSE(is_system_registry_key(registry_local_machine, "SOFTWARE\\Vendor"));
  EXPECT_TRUE(is_system_registry_key(registry_current_user, "Environment"));
  EXPECT_TRUE(is_system_registry_key(registry_users, ".DEFAULT\\Software\\Vendor"));
  EXPECT_TRUE(is_system_registry_key(registry_users, ""));
  EXPECT_FALSE(is_system_registry_key(registry_users, "S-1-5-21-9\\Software\\Vendor"));
}

}  // namespace
