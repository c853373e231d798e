#include <gtest/gtest.h>

#include <string>

#include "gbk_names.h"
#include "platform/program.h"
#include "platform/win32/command_line.h"

namespace command_line_test {

struct SplitCase {
  const wchar_t* command_line;
  TextArray arguments;
};

class CommandLineSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplitTest, SplitsAsWindowsDoes) {
  EXPECT_EQ(arguments_of_command_line(GetParam().command_line), GetParam().arguments);
}

const Text gbk_install_folder = "\xb0\xb2\xd7\xb0 \xc4\xbf\xc2\xbc";  // 安装 目录

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSplitTest, ::testing::Values(
    SplitCase{L"", {}},
    SplitCase{L"setup.exe", {}},
    SplitCase{L"setup.exe test", {"test"}},
    SplitCase{L"setup.exe   test  -jp  ", {"test", "-jp"}},
    SplitCase{L"setup.exe\ttest", {"test"}},
    // The program name ends at its closing quote, blanks and all.
    SplitCase{L"\"C:\\Program Files\\setup.exe\" -hp", {"-hp"}},
    SplitCase{L"setup.exe \"D:\\my dir\\x\" y", {"D:\\my dir\\x", "y"}},
    SplitCase{L"setup.exe a\"b c\"d", {"ab cd"}},
    SplitCase{L"setup.exe \"\" x", {"", "x"}},
    // Backslashes are literal unless they stand before a quote.
    SplitCase{L"setup.exe C:\\a\\\\b\\", {"C:\\a\\\\b\\"}},
    SplitCase{L"setup.exe a\\\"b", {"a\"b"}},
    SplitCase{L"setup.exe \"a\\\\\" b", {"a\\", "b"}},
    SplitCase{L"setup.exe \"D:\\dir\\\" x", {"D:\\dir\" x"}},
    SplitCase{L"setup.exe a\\\\\\\"b", {"a\\\"b"}},
    // Chinese arguments arrive as GBK.
    SplitCase{L"setup.exe 参数 \"安装 目录\"", {gbk_argument_word, gbk_install_folder}}
));

// Run by its own ctest entry, which passes exactly these words after the filter flag.
TEST(ProcessCommandLine, ArgumentsOfThisProcess) {
  const TextArray arguments = command_line_arguments();
  ASSERT_EQ(arguments.size(), 4u);
  EXPECT_EQ(arguments[0].rfind("--gtest_filter=", 0), 0u);
  EXPECT_EQ(arguments[1], gbk_argument_word);
  EXPECT_EQ(arguments[2], gbk_install_folder);
  EXPECT_EQ(arguments[3], "a\"b");
}

}  // namespace
