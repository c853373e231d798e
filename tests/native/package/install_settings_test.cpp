/*
 * Checks two reads of install settings. offered_install_directory proposes an earlier
 * installation's folder taken from its uninstall string. licence_text_of pulls the licence text
 * out of a named section of the settings bytes.
 */
#include <gtest/gtest.h>

#include "package/install_directory_offer.h"
#include "package/licence_text.h"
#include "settings_reader_fixture.h"

namespace install_settings_test {

TEST(OfferedInstallDirectory, EarlierInstallationWinsLessEveryUninstExe) {
  const std::tuple<Text, Text, Text> cases[] = {
      {"D:\\Apps\\Tool\\uninst.exe", "C:\\Default", "D:\\Apps\\Tool"},
      {"C:\\A\\uninst.exe\\B", "C:\\Default", "C:\\A\\B"},
      {"C:\\A\\remove.exe", "C:\\Default", "C:\\A\\remove.exe"},
      {"C:\\A\\Uninst.exe", "C:\\Default", "C:\\A\\Uninst.exe"},  // case-sensitive
      {"\\uninst.exe", "C:\\Default", "C:\\Default"},
      {"", "C:\\Default\\", "C:\\Default\\"},                    // offered unchanged
      {"", "", ""},
  };
  for (const auto& [uninstall_string, fallback, offered] : cases)
    EXPECT_EQ(offered_install_directory(uninstall_string, fallback), offered) << uninstall_string;
}

const Text licence_name = "\xd7\xd4\xca\xf6\xce\xc4\xb1\xbe_\xbf\xaa\xca\xbc";  // 自述文本_开始

// The text stops at its first zero byte, so a section starting with one reads as empty; settings
// without the section also give an empty text.
TEST(LicenceText, IsTheNamedSectionUpToItsFirstZero) {
  const Text ini = "[s]\r\nk=v\r\n";
  EXPECT_EQ(licence_text_of(to_bytes(ini + licence_name + "\x01" "Terms " + gbk::zhen + licence_name + "end")),
            "Terms " + gbk::zhen);
  EXPECT_EQ(licence_text_of(to_bytes(ini)), "");
  EXPECT_EQ(licence_text_of(to_bytes(ini + licence_name + "\x01" + Text(1, '\0') + "x" + licence_name + "end")), "");
}

}  // namespace
