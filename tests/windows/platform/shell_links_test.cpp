// Shortcut files written through the platform layer and read back through the shell.
#include <gtest/gtest.h>

#include "platform/shell_links.h"
#include "scratch_directory.h"
#include "shell_link_reader.h"

namespace shell_links_test {

// Builds the UTF-16 paths the shell should report, the wide counterpart of in_root.
class ShellLinkTest : public ScratchDirectoryTest {
 protected:
  std::wstring wide_in_root(const std::wstring& name) const { return wide_root() + L"\\" + name; }
};

TEST_F(ShellLinkTest, FieldsReadBackAsWritten) {
  const Text target = in_root(gbk_file_word + ".exe");
  // The target file exists for the first two cases. The third case names a target that does not
  // exist and must still succeed.
  ASSERT_TRUE(write_whole_file(target, {0x4D, 0x5A}));
  // Each case pairs the GBK inputs to make_shell_link with the UTF-16 values the shell should read
  // back.
  struct Case {
    const char* what;
    Text link_name, target, description, arguments, directory;
    std::wstring wide_link, wide_target, wide_description, wide_arguments, wide_directory;
  };
  const Case cases[] = {
      {"Chinese names, every field", gbk_file_word + ".lnk", target, gbk_argument_word, "/s " + gbk_argument_word,
       root_, std::wstring(wide_file_word) + L".lnk", wide_in_root(std::wstring(wide_file_word) + L".exe"),
       L"参数", L"/s 参数", wide_root()},
      {"dots in the name, optional fields left out", "Editor 2.0.lnk", target, "", "", "",
       L"Editor 2.0.lnk", wide_in_root(std::wstring(wide_file_word) + L".exe"), L"", L"", L""},
      {"a target that does not exist yet", "uninst.lnk", in_root("uninst.exe"), "", "", root_, L"uninst.lnk",
       wide_in_root(L"uninst.exe"), L"", L"", wide_root()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(make_shell_link(in_root(c.link_name), c.target, c.description, c.arguments, c.directory));
    // Reading goes through the shell's own link object, not through the code that wrote the link.
    const ShellLinkFields read = read_shell_link(wide_in_root(c.wide_link));
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.target, c.wide_target);
    // GetPath's result is compared only under code page 936, where every character of the GBK path
    // has an ANSI form.
    if (GetACP() == 936) {
      EXPECT_EQ(read.target_path, c.wide_target);
    }
    EXPECT_EQ(read.arguments, c.wide_arguments);
    EXPECT_EQ(read.working_directory, c.wide_directory);
    EXPECT_EQ(read.description, c.wide_description);
  }
}

TEST_F(ShellLinkTest, SavingAgainReplacesTheLink) {
  ASSERT_TRUE(make_shell_link(in_root("a.lnk"), in_root("one.exe"), "", "-1", root_));
  // Saving to the same path must overwrite the link: the "-1" arguments of the first save must not
  // carry over.
  ASSERT_TRUE(make_shell_link(in_root("a.lnk"), in_root("two.exe"), "", "", root_));
  const ShellLinkFields read = read_shell_link(wide_in_root(L"a.lnk"));
  EXPECT_EQ(read.target, wide_in_root(L"two.exe"));
  EXPECT_EQ(read.arguments, L"");
}

TEST_F(ShellLinkTest, MissingFolderOrTargetFails) {
  // A link in a missing folder fails, and the folder is not created as a side effect.
  EXPECT_FALSE(make_shell_link(in_root(gbk_subfolder + "\\a.lnk"), in_root("a.exe"), "", "", ""));
  EXPECT_FALSE(path_exists(in_root(gbk_subfolder)));
  // An empty target fails and leaves no .lnk file behind.
  EXPECT_FALSE(make_shell_link(in_root("b.lnk"), "", "", "", ""));
  EXPECT_FALSE(path_exists(in_root("b.lnk")));
  EXPECT_FALSE(make_shell_link("", in_root("a.exe"), "", "", ""));
}

}  // namespace
