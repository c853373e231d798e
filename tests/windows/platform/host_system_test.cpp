// Wine is told apart from Windows by Wine's own mark, not by anything this program sets:
// every Wine prefix keeps its settings under HKCU\Software\Wine, which Windows never has.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/host_system.h"

namespace host_system_test {

bool wine_settings_key_exists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST(HostSystem, WineIsRecognisedExactlyWhereItsSettingsAre) {
  EXPECT_EQ(running_under_wine(), wine_settings_key_exists());
}

}  // namespace
