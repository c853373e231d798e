// The verb walk of the taskbar pin, driven with a caption this shell does offer. Wine's
// shell lists verbs but carries none out (DoIt is not implemented there), so the walk is
// checked by the verbs it invokes; that a refused DoIt stays silent is part of the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/taskbar_pin.h"
#include "platform/com_automation.h"
#include "platform/files.h"
#include "test_files.h"

namespace shell_verbs_test {

// The verb names of folder\file as the shell lists them.
std::vector<Text> verb_names(const Text& folder, const Text& file) {
  ComObject shell = create_com_object("Shell.Application");
  ComObject name_space = com_call_object(shell, "NameSpace", {folder});
  ComObject item = com_call_object(name_space, "ParseName", {file});
  ComObject verbs = com_call_object(item, "Verbs");
  std::vector<Text> names;
  const auto count = static_cast<std::int64_t>(com_call_number(verbs, "Count"));
  for (std::int64_t i = 0; i < count; ++i) names.push_back(com_call_text(com_call_object(verbs, "Item", {i}), "Name"));
  return names;
}

class ShellVerbsTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ASSERT_TRUE(write_whole_file(path("app.exe"), {'M', 'Z'}));
  }
};

TEST_F(ShellVerbsTest, EveryVerbOfTheCaptionAndNoOtherIsInvoked) {
  const std::vector<Text> names = verb_names(folder_, "app.exe");
  ASSERT_FALSE(names.empty()) << "the shell lists no verbs for a program";
  const Text& first = *std::find_if(names.begin(), names.end(), [](const Text& n) { return !n.empty(); });
  const auto named_first = static_cast<int>(std::count(names.begin(), names.end(), first));
  const auto unnamed = static_cast<int>(std::count(names.begin(), names.end(), Text()));
  struct Case {
    const char* what;
    Text caption;
    int expected;
  };
  const Case cases[] = {
      {"the caption of a listed verb", first, named_first},
      {"without its accelerator mark", [&] {
         Text bare = first;
         bare.erase(std::remove(bare.begin(), bare.end(), '&'), bare.end());
         return bare == first ? first + "?" : bare;
       }(), 0},
      {"no caption, though separators have no name", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.caption);
    EXPECT_EQ(invoke_shell_verbs(folder_, "app.exe", c.caption), c.expected) << unnamed << " unnamed verbs";
  }
}

TEST_F(ShellVerbsTest, MissingFolderOrFileInvokesNothing) {
  const Text first = verb_names(folder_, "app.exe").at(0);
  EXPECT_EQ(invoke_shell_verbs(folder_, "other.exe", first), 0);
  EXPECT_EQ(invoke_shell_verbs(path("missing"), "app.exe", first), 0);
  EXPECT_EQ(invoke_shell_verbs("", "", first), 0);
}

}  // namespace
