// Late-bound calls on the shell's automation objects, as the taskbar pin makes them.
#include <gtest/gtest.h>

#include "platform/com_automation.h"
#include "scratch_directory.h"

namespace com_automation_test {

const Text shell_application = "Shell.Application";

class ComAutomationTest : public ScratchDirectoryTest {};

TEST_F(ComAutomationTest, ShellItemsByNameWithChineseTexts) {
  const Text file = gbk_file_word + ".txt";
  ASSERT_TRUE(write_whole_file(in_root(file), {'x'}));
  ComObject shell = create_com_object(shell_application);
  ASSERT_FALSE(shell.is_empty());
  // NameSpace on the scratch root gives a folder object, from which ParseName picks the GBK-named
  // file.
  ComObject folder = com_call_object(shell, "NameSpace", {root_});
  ASSERT_FALSE(folder.is_empty());
  ComObject item = com_call_object(folder, "ParseName", {file});
  ASSERT_FALSE(item.is_empty());
  // The Path property comes back in the same GBK form that in_root built.
  EXPECT_EQ(com_call_text(item, "Path"), in_root(file));
  ComObject verbs = com_call_object(item, "Verbs");
  ASSERT_FALSE(verbs.is_empty());
  // Count comes back as a number; an item with no verbs gives 0, so the index call below runs only
  // when there is one.
  const double count = com_call_number(verbs, "Count");
  EXPECT_GE(count, 0);
  // A numeric argument reaches the collection as an index.
  if (count >= 1) {
    EXPECT_FALSE(com_call_object(verbs, "Item", {std::int64_t{0}}).is_empty());
  }
}

TEST_F(ComAutomationTest, FailuresGiveEmptyResultsDownTheChain) {
  EXPECT_TRUE(create_com_object("No.Such.Object").is_empty());
  EXPECT_TRUE(create_com_object("").is_empty());
  ComObject shell = create_com_object(shell_application);
  ASSERT_FALSE(shell.is_empty());
  // An unknown member gives an empty object or false, not an error.
  EXPECT_TRUE(com_call_object(shell, "NoSuchMember").is_empty());
  EXPECT_FALSE(com_call_method(shell, "NoSuchMember"));
  ComObject missing = com_call_object(shell, "NameSpace", {in_root(gbk_subfolder)});
  // NameSpace on a folder that does not exist yields an empty object, and the calls below on an
  // empty object return an empty object, empty text, 0 or false.
  EXPECT_TRUE(missing.is_empty());
  ComObject item = com_call_object(missing, "ParseName", {Text("a.txt")});
  EXPECT_TRUE(item.is_empty());
  EXPECT_EQ(com_call_text(item, "Name"), "");
  EXPECT_EQ(com_call_number(item, "Count"), 0);
  EXPECT_FALSE(com_call_method(item, "DoIt"));
}

TEST_F(ComAutomationTest, ClearingEmptiesTheObject) {
  ComObject shell = create_com_object(shell_application);
  ASSERT_FALSE(shell.is_empty());
  ComObject moved = std::move(shell);
  // Moving leaves the source empty, so only one ComObject holds the reference.
  EXPECT_TRUE(shell.is_empty());
  EXPECT_FALSE(moved.is_empty());
  clear_com_object(moved);
  EXPECT_TRUE(moved.is_empty());
  EXPECT_TRUE(com_call_object(moved, "NameSpace", {root_}).is_empty());
  clear_com_object(moved);  // twice is harmless
}

}  // namespace
