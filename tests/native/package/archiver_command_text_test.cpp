/*
 * Pins the exact command text given to the archiver. It is a command letter (x, or e when paths
 * are dropped), two blanks, the quoted archive, -hide -y, the quoted target with one trailing
 * backslash, the file list part, and the quoted password. Each parameterised case runs through
 * archiver_command_text, and the two plain tests check the pieces that text is built from.
 */
#include <gtest/gtest.h>

#include "package/archiver_command_text.h"

namespace archiver_command_text_test {

// One case: what names the case in failure output, and expected is the whole command text,
// compared byte for byte.
struct CommandCase {
  const char* what;
  Text archive, target;
  bool without_paths;
  Text password, file_list;
  Text expected;
};

class ArchiverCommandText : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ArchiverCommandText, IsLaidOutByteForByte) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(archiver_command_text(c.archive, c.target, c.without_paths, c.password, c.file_list), c.expected)
      << c.what;
}

// A target that already ends in a backslash keeps a single one. A file list quotes each
// comma-separated name and leaves two blanks before -p. Any double quote inside the archive, an
// item or the password is doubled.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiverCommandText,
    ::testing::Values(
        CommandCase{"start-up run: work dir already ends in a backslash", "C:\\T\\A1.tmp\\data.7z",
                    "C:\\T\\A1.tmp\\", false, "", "",
                    "x  \"C:\\T\\A1.tmp\\data.7z\" -hide -y \"C:\\T\\A1.tmp\\\" * -p\"\""},
        CommandCase{"install run gets a trailing backslash and the password", "C:\\p\\setup.exe", "C:\\Prod", false,
                    "pw", "", "x  \"C:\\p\\setup.exe\" -hide -y \"C:\\Prod\\\" * -p\"pw\""},
        CommandCase{"without paths", "a.7z", "C:\\d", true, "", "", "e  \"a.7z\" -hide -y \"C:\\d\\\" * -p\"\""},
        CommandCase{"file list: each name quoted, two blanks before -p", "a.7z", "C:\\d\\", false, "", "x.txt,dir\\y",
                    "x  \"a.7z\" -hide -y \"C:\\d\\\" \"x.txt\" \"dir\\y\"  -p\"\""},
        CommandCase{"a quote inside an item is doubled", "a\".7z", "C:\\d", false, "p\"w", "n\"1,n2",
                    "x  \"a\"\".7z\" -hide -y \"C:\\d\\\" \"n\"\"1\" \"n2\"  -p\"p\"\"w\""},
        CommandCase{"a password of quotes only", "a.7z", "C:\\d\\", false, "\"\"", "",
                    "x  \"a.7z\" -hide -y \"C:\\d\\\" * -p\"\"\"\"\"\""},
        CommandCase{"a Chinese password with a blank and a quote (GBK)", "a.7z", "C:\\d", false,
                    "\xC3\xDC\xC2\xEB pass\"word", "",
                    "x  \"a.7z\" -hide -y \"C:\\d\\\" * -p\"\xC3\xDC\xC2\xEB pass\"\"word\""}));

TEST(ArchiverCommandText, ArgumentsEndWithTheFileListPart) {
  // The command word already carries its own trailing blank, which together with the separator
  // makes the two blanks after x.
  EXPECT_EQ(build_archiver_arguments("x ", "a", "C:\\d\\", "*"), "x  \"a\" -hide -y \"C:\\d\\\" *");
}

TEST(ArchiverCommandText, FileListPart) {
  EXPECT_EQ(archiver_file_list_part(""), "*");
  EXPECT_EQ(archiver_file_list_part("a,b"), "\"a\" \"b\" ");
  // A leading comma yields an empty quoted name, so empty pieces of the list are kept rather than
  // dropped.
  EXPECT_EQ(archiver_file_list_part(",a"), "\"\" \"a\" ");
}

}  // namespace
