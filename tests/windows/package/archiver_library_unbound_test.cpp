// When 7-zip32.dll cannot be bound (here: the temp folder it is written to does not
// exist) the program says which library and function, and ends: a process of its own,
// since the library is bound once per process.
#include <gtest/gtest.h>

#include <windows.h>

#include "package/archiver_bridge.h"
#include "package/package_state.h"
#include "package/setup_state.h"
#include "package/setup_mode.h"
#include "platform/exit_codes.h"
#include "platform/program.h"
#include "platform/shell_folders.h"
#include "support/fresh_state.h"
#include "support/scripted_dialogs.h"

namespace archiver_library_unbound_test {

// "无法找到指定DLL库文件“" and "”中的输出命令“" and "”", "安装程序" in GBK.
const Text message_head = "\xce\xde\xb7\xa8\xd5\xd2\xb5\xbd\xd6\xb8\xb6\xa8" "DLL\xbf\xe2\xce\xc4\xbc\xfe\xa1\xb0";
const Text message_middle = "\xa1\xb1\xd6\xd0\xb5\xc4\xca\xe4\xb3\xf6\xc3\xfc\xc1\xee\xa1\xb0";
const Text message_tail = "\xa1\xb1";
const Text caption = "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2";
const Text missing_temp = "C:\\lanzhou-missing-temp\\";

class UnboundArchiver : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableW(L"TMP", L"C:\\lanzhou-missing-temp");
    SetEnvironmentVariableW(L"TEMP", L"C:\\lanzhou-missing-temp");
    ASSERT_EQ(special_folder_path(special_folder_temp), missing_temp);
    install_archiver_dll();  // fails: the folder is missing
    set_exit_code(exit_success);
  }
  FreshState<PackageState> package;
};

TEST_F(UnboundArchiver, TellsTheLibraryAndFunctionAndEnds) {
  ScriptedDialogs dialogs;
  EXPECT_THROW(run_archiver_command("C:\\a.7z", "C:\\out", false, "", nullptr, ""), ProgramEnded);
  ASSERT_EQ(dialogs.message_boxes.size(), 1u);
  EXPECT_EQ(dialogs.message_boxes[0].text,
            message_head + missing_temp + "7-zip32.dll" + message_middle + "SevenZipSetOwnerWindowEx" + message_tail);
  EXPECT_EQ(dialogs.message_boxes[0].title, caption);
  EXPECT_EQ(dialogs.message_boxes[0].icon, MessageIcon::error);
  EXPECT_EQ(pending_exit_code(), exit_archiver_unbound);
}

TEST_F(UnboundArchiver, ABackgroundInstallEndsWithoutABox) {
  ScriptedDialogs dialogs;
  setup_state().install_mode = "\xba\xf3\xcc\xa8\xb0\xb2\xd7\xb0";  // 后台安装
  EXPECT_THROW(run_archiver_command("C:\\a.7z", "C:\\out", false, "", nullptr, ""), ProgramEnded);
  EXPECT_TRUE(dialogs.message_boxes.empty());
  EXPECT_EQ(pending_exit_code(), exit_archiver_unbound);
}

}  // namespace
