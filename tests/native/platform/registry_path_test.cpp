/*
 * Checks which registry paths count as deletable whole: a named first segment followed by a named
 * second one qualifies, while roots, blanks, leading separators and empty segments are refused.
 */
#include <gtest/gtest.h>

#include "platform/registry_path.h"

namespace registry_path_test {

TEST(RegistryPath, OnlyKeysTwoLevelsBelowARootAreDeletedWhole) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},          {"\\", false},        {"SOFTWARE", false},      {"SOFTWARE\\", false},
      {"\\SOFTWARE\\", false}, {"SOFTWARE\\\\", false}, {"SOFTWARE\\A", true}, {"SOFTWARE\\A\\B", true},
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App", true},
  };
  for (const auto& [path, deletable] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(is_deletable_registry_key(path), deletable);
  }
}

}  // namespace
