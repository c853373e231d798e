// Entries that would write outside the target or create links are refused: skipped,
// with a non-zero result, while the harmless entries are still extracted. The same
// table runs natively and under wine64 through the Win32 file layer.
#include <gtest/gtest.h>

#include "archive_test_files.h"
#include "hand_archive.h"

namespace archiver_test {
namespace hostile_names_test {

constexpr std::uint32_t unix_extension = 0x8000;
constexpr std::uint32_t unix_symlink_mode = 0120777u << 16;
constexpr std::uint32_t reparse_point_bit = 0x400;

struct HostileCase {
  const char* name;
  std::u16string entry;
  std::uint32_t attributes;  // 0: none stored
};

const HostileCase hostile[] = {
    {"parent", u"../x", 0},
    {"parent_backslash", u"..\\x", 0},
    {"parent_inside", u"a/../../x", 0},
    {"absolute", u"/abs", 0},
    {"absolute_backslash", u"\\abs", 0},
    {"drive", u"C:\\x", 0},
    {"drive_relative", u"C:x", 0},
    {"stream", u"a:stream", 0},
    {"device", u"CON", 0},
    {"device_extension", u"nul.txt", 0},
    {"device_lower_in_folder", u"dir/com1.log", 0},
    {"device_lpt", u"LPT9", 0},
    {"unix_symlink", u"link", unix_extension | unix_symlink_mode},
    {"reparse_point", u"link2", reparse_point_bit},
    // Windows trims trailing dots and blanks: these would land on "ok.txt" or on "..".
    {"trailing_dot", u"ok.txt.", 0},
    {"trailing_blank", u"ok.txt ", 0},
    {"trailing_dot_and_blank", u"ok.txt. ", 0},
    {"folder_trailing_dot", u"a./x", 0},
    {"folder_trailing_blank", u"a /x", 0},
    {"dots_only", u"...", 0},
    {"blank_only", u" ", 0},
    {"dot_blank", u". ", 0},
    {"parent_with_blank", u".. /x", 0},
    {"parent_with_dot", u".../x", 0},
    {"parents_with_blanks_backslash", u"a\\.. \\.. \\x", 0},
#ifdef _WIN32
    // Characters Windows names cannot hold; legal in Linux names.
    {"wildcard", u"ok*.txt", 0},
    {"question_mark", u"ok?.txt", 0},
    {"quote", u"ok\".txt", 0},
    {"angle_brackets", u"<ok>.txt", 0},
    {"pipe", u"ok|.txt", 0},
#endif
};

class HostileName : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileName, IsRefusedAndTheRestExtracted) {
  const HostileCase& c = GetParam();
  TempDir dir;
  HandEntry bad{c.entry, "/etc/passwd", false, c.attributes != 0, c.attributes};
  HandEntry good{u"ok.txt", "fine", false, false, 0};
  write_file(dir / "t.7z", make_hand_archive({good, bad}));
  const fs::path out = dir / "sub" / "out";
  EXPECT_NE(0, sevenzip(caller_command('x', dir / "t.7z", out, "")));
  EXPECT_EQ("fine", read_file(out / "ok.txt"));
  // Nothing but ok.txt anywhere in the temp folder besides the archive.
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (!e.is_directory()) ++files;
  EXPECT_EQ(2u, files);
  EXPECT_FALSE(fs::exists(dir / "x"));
  EXPECT_FALSE(fs::exists(dir / "sub" / "x"));
}

INSTANTIATE_TEST_SUITE_P(Names, HostileName, ::testing::ValuesIn(hostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandArchive, HarmlessNamesWithDotsAndBothSeparatorsExtract) {
  TempDir dir;
  write_file(dir / "t.7z", make_hand_archive({{u"a\\b/c.txt", "c", false, false, 0},
                                              {u"./d..e.txt", "d", false, false, 0},
                                              {u"console.txt", "e", false, false, 0},
                                              {u"folder", "", true, false, 0}}));
  ASSERT_EQ(0, sevenzip(caller_command('x', dir / "t.7z", dir / "out", "")));
  EXPECT_EQ("c", read_file(dir / "out" / "a" / "b" / "c.txt"));
  EXPECT_EQ("d", read_file(dir / "out" / "d..e.txt"));
  EXPECT_EQ("e", read_file(dir / "out" / "console.txt"));
  EXPECT_TRUE(fs::is_directory(dir / "out" / "folder"));
}

}  // namespace
}  // namespace archiver_test
