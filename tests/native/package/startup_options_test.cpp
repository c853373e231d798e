/*
 * Tests how command-line arguments shape a SetupState: its install mode and finish-page flag, the
 * joined argument text, the preview check, and whether a mode starts the install at once. Each
 * parameterized case runs apply_command_line_options on a fresh state that holds only its
 * arguments.
 */
#include <gtest/gtest.h>

#include "package/package_texts.h"
#include "package/startup_options.h"

namespace startup_options_test {

struct OptionCase {
  const char* what;
  TextArray arguments;
  Text install_mode;
  std::int32_t finish_page_flag;
};

class StartupOptions : public ::testing::TestWithParam<OptionCase> {};

// The cases match options as case-sensitive text inside the arguments, so -hp inside a path counts
// and -hp beats -jp in either order. An option split over two arguments is missed because a blank
// separates them.
TEST_P(StartupOptions, SetModeAndFinishPage) {
  SetupState state;
  state.arguments = GetParam().arguments;
  apply_command_line_options(state);
  EXPECT_EQ(state.install_mode, GetParam().install_mode) << GetParam().what;
  EXPECT_EQ(state.finish_page_flag, GetParam().finish_page_flag) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupOptions,
    ::testing::Values(
        OptionCase{"no arguments", {}, "", finish_page_undecided},
        OptionCase{"-jp", {"-jp"}, install_mode_direct, finish_page_undecided},
        OptionCase{"-hp", {"-hp"}, install_mode_background, finish_page_undecided},
        OptionCase{"-jp then -hp", {"-jp", "-hp"}, install_mode_background, finish_page_undecided},
        OptionCase{"-hp then -jp", {"-hp", "-jp"}, install_mode_background, finish_page_undecided},
        OptionCase{"-hp inside a path", {"D:\\a-hpx\\b"}, install_mode_background, finish_page_undecided},
        OptionCase{"capitals do not count", {"-HP", "-JP", "-HIDEEND"}, "", finish_page_undecided},
        OptionCase{"-hideend", {"-hideend"}, "", finish_page_end_program},
        OptionCase{"test then -jp", {"test", "-jp"}, install_mode_direct, finish_page_undecided},
        OptionCase{"option split over two arguments", {"-h", "p"}, "", finish_page_undecided}));

// Each argument, the last one included, is followed by one blank; no arguments give empty text.
TEST(StartupOptions, JoinedArgumentsEachEndInABlank) {
  EXPECT_EQ(join_arguments({"a", "b"}), "a b ");
  EXPECT_EQ(join_arguments({}), "");
}

// Only the first argument decides, compared exactly and with case.
TEST(StartupOptions, PreviewOnlyForExactlyTestAsFirstArgument) {
  EXPECT_TRUE(is_preview_run({"test"}));
  EXPECT_TRUE(is_preview_run({"test", "-jp"}));
  EXPECT_FALSE(is_preview_run({"Test"}));
  EXPECT_FALSE(is_preview_run({"tests"}));
  EXPECT_FALSE(is_preview_run({"-jp", "test"}));
  EXPECT_FALSE(is_preview_run({}));
}

// Any non-empty mode other than install_mode_normal starts the install at once, unknown modes
// included.
TEST(StartupOptions, InstallAtOnceForEveryModeButNormalAndEmpty) {
  EXPECT_FALSE(starts_install_at_once(""));
  EXPECT_FALSE(starts_install_at_once(install_mode_normal));
  EXPECT_TRUE(starts_install_at_once(install_mode_direct));
  EXPECT_TRUE(starts_install_at_once(install_mode_background));
  EXPECT_TRUE(starts_install_at_once("other"));
}

}  // namespace
