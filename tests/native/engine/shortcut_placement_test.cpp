/*
 * Tests where shortcuts go and what their links hold. chosen_location strips one trailing
 * backslash from a folder piece and compares it byte for byte with the desktop, start menu and
 * quick launch folders. A match whose box is unticked gives no location, as do empty pieces. Any
 * other folder is returned as it is. record_shortcut_link builds the .lnk path, the target under
 * the install directory and the working directory. uninstaller_shortcut_link places the
 * uninstaller's link in the product's start menu folder. is_pin_verb matches a menu verb's name
 * against a caption.
 */
#include <gtest/gtest.h>

#include "engine/pin_verb.h"
#include "engine/shortcut_placement.h"

namespace shortcut_placement_test {

const Text product = "\xb2\xfa\xc6\xb7";  // 产品
const ShortcutFolders folders{"C:\\users\\me\\Desktop", "C:\\users\\me\\Start Menu\\Programs\\" + product,
                              "C:\\users\\me\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"};

// The arguments follow the order of ShortcutChoices' fields: desktop, start menu, quick launch.
ShortcutChoices choose(bool desktop, bool start_menu, bool quick_launch) { return {desktop, start_menu, quick_launch}; }

TEST(ShortcutPlacement, LocationAgainstTheThreeChoices) {
  const ShortcutChoices none = choose(false, false, false);
  const ShortcutChoices all = choose(true, true, true);
  struct Case {
    const char* what;
    Text piece;
    ShortcutChoices choices;
    std::optional<Text> expected;
  };
  // The comparison is case-sensitive, so a lower-case desktop path counts as some other folder and
  // is returned whatever the choices. A doubled backslash loses only one, so the result matches
  // nothing. The Programs folder is not the product's start menu folder, so it passes through.
  const Case cases[] = {
      {"desktop, box not ticked", folders.desktop, none, std::nullopt},
      {"desktop, box ticked", folders.desktop, choose(true, false, false), folders.desktop},
      {"desktop with a trailing backslash, not ticked", folders.desktop + "\\", none, std::nullopt},
      {"desktop with a trailing backslash, ticked", folders.desktop + "\\", all, folders.desktop},
      {"desktop in another letter case is another folder", "c:\\users\\me\\desktop", none,
       Text("c:\\users\\me\\desktop")},
      {"only one trailing backslash goes", folders.desktop + "\\\\", none, folders.desktop + "\\"},
      {"start menu, not ticked", folders.start_menu, choose(true, false, true), std::nullopt},
      {"start menu, ticked", folders.start_menu + "\\", choose(false, true, false), folders.start_menu},
      {"programs folder itself is no chosen folder", "C:\\users\\me\\Start Menu\\Programs", none,
       Text("C:\\users\\me\\Start Menu\\Programs")},
      {"quick launch, not ticked", folders.quick_launch, choose(true, true, false), std::nullopt},
      {"quick launch, ticked", folders.quick_launch, choose(false, false, true), folders.quick_launch},
      {"any other folder whatever the choices", "D:\\Tools.v2\\", none, Text("D:\\Tools.v2")},
      {"an empty piece names no folder", "", all, std::nullopt},
      {"a lone backslash names no folder", "\\", all, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(chosen_location(c.piece, folders, c.choices), c.expected);
  }
}

TEST(ShortcutPlacement, RecordLinkNameTargetAndWorkingDirectory) {
  const Text install = "C:\\Program Files\\" + product;
  struct Case {
    const char* what;
    Text name, file, location;
    ShortcutLink expected;
  };
  // The link file is location, backslash, name and ".lnk", appended even when the name holds dots.
  // The working directory is the folder of install plus file, so "bin\\app.exe" works in
  // install\\bin. A file name whose lead byte 0x81 precedes 0x5C is not split at that byte.
  const Case cases[] = {
      {"dots in the name and the folder keep the .lnk", "Editor 2.0", "editor.exe", "C:\\Tools.d",
       {"C:\\Tools.d\\Editor 2.0.lnk", install + "\\editor.exe", "-x", install}},
      {"a target in bin works in bin", "App", "bin\\app.exe", "D:\\a",
       {"D:\\a\\App.lnk", install + "\\bin\\app.exe", "-x", install + "\\bin"}},
      // 乗 ends in the byte of a backslash, which is no folder separator.
      {"a double-byte name is no folder", product, "\x81\x5c.exe", "D:\\a",
       {"D:\\a\\" + product + ".lnk", install + "\\\x81\x5c.exe", "-x", install}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShortcutRecord record;
    record.name = c.name;
    record.file = c.file;
    record.arguments = "-x";
    // Arguments are copied unchanged from the record.
    const ShortcutLink link = record_shortcut_link(record, c.location, install);
    EXPECT_EQ(link.link_file, c.expected.link_file);
    EXPECT_EQ(link.target, c.expected.target);
    EXPECT_EQ(link.arguments, c.expected.arguments);
    EXPECT_EQ(link.working_directory, c.expected.working_directory);
  }
}

TEST(ShortcutPlacement, UninstallerLinkInTheProductsStartMenuFolder) {
  // The link file adds a space and a fixed suffix to the product name. The target is uninst.exe in
  // the install directory, with no arguments, and it works there.
  const ShortcutLink link = uninstaller_shortcut_link(folders.start_menu, product, "D:\\app");
  // 产品 卸载程序.lnk
  EXPECT_EQ(link.link_file, folders.start_menu + "\\" + product + " \xd0\xb6\xd4\xd8\xb3\xcc\xd0\xf2.lnk");
  EXPECT_EQ(link.target, "D:\\app\\uninst.exe");
  EXPECT_EQ(link.arguments, "");
  EXPECT_EQ(link.working_directory, "D:\\app");
}

TEST(PinVerb, CaptionMatchesByteForByte) {
  struct Case {
    Text name, caption;
    bool expected;
  };
  // Names must equal the caption exactly, letter case and the & included. An empty caption matches
  // nothing, not even an empty name.
  const Case cases[] = {
      {"Pin to Tas&kbar", "Pin to Tas&kbar", true},
      {"Pin to Taskbar", "Pin to Tas&kbar", false},  // the accelerator mark counts
      {"pin to tas&kbar", "Pin to Tas&kbar", false},
      {"\xb9\xcc\xb6\xa8\xb5\xbd\xc8\xce\xce\xf1\xc0\xb8(&K)", "\xb9\xcc\xb6\xa8\xb5\xbd\xc8\xce\xce\xf1\xc0\xb8(&K)",
       true},  // 固定到任务栏(&K)
      {"", "", false},  // a separator, and no caption to look for
      {"&Open", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.caption);
    EXPECT_EQ(is_pin_verb(c.name, c.caption), c.expected);
  }
}

}  // namespace
