#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/processes.h"
#include "platform/shell_folders.h"
#include "platform/win32/gbk_conversion.h"

namespace processes_test {

// Takes a fresh list on each call, so a check made after a process ends sees the list as it is at
// that moment.
bool listed(std::uint32_t id) {
  const auto ids = running_process_ids();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(Processes, TheProcessListHoldsThisProcess) { EXPECT_TRUE(listed(GetCurrentProcessId())); }

TEST(Processes, StartedProcessEndsAndIsLeftOffTheList) {
  // cmd.exe exits at once with /c.
  const Text cmd = special_folder_path(special_folder_system) + "cmd.exe";
  StartedProcess process = create_process(cmd, " /c exit 3", "C:\\", true);
  ASSERT_NE(process.id(), 0u);
  process.wait_for_end();
  EXPECT_TRUE(process.has_ended());
  const std::uint32_t id = process.id();
  // The id is saved before the object is replaced by an empty one, because the check below still
  // needs it.
  process = StartedProcess();
  EXPECT_FALSE(listed(id));
}

TEST(Processes, FailedStartsGiveNoProcess) {
  EXPECT_EQ(create_process("C:\\no\\such.exe", " x", "", false).id(), 0u);
  EXPECT_EQ(create_process("", " x", "", false).id(), 0u);
  EXPECT_EQ(start_command_line("", show_mode_normal).id(), 0u);
  EXPECT_FALSE(run_program("lanzhou-no-such-program.exe", false, show_mode_normal));
  // A default-made StartedProcess already counts as ended.
  EXPECT_TRUE(StartedProcess().has_ended());
  EXPECT_FALSE(shell_execute("", "C:\\no\\such.txt", "", "", show_mode_normal));
}

TEST(Processes, RunProgramWithWaitReturnsAfterTheEnd) {
  const Text marker = special_folder_path(special_folder_temp) + "lanzhou_run_program.txt";
  // Deletes any marker left by an earlier run so it cannot make the later check pass. The assert
  // also shows that delete_file reports success when the file is already missing.
  ASSERT_TRUE(delete_file(marker));
  // With wait set to true, run_program returns only after cmd has written the marker, so the
  // path_exists check right after it sees the file.
  EXPECT_TRUE(run_program("cmd.exe /c echo done> \"" + marker + "\"", true, show_mode_hidden));
  EXPECT_TRUE(path_exists(marker));
  EXPECT_TRUE(delete_file(marker));
}

TEST(Processes, CommandProgramsAreFoundInTheSystemFolderNeverRelatively) {
  const Text system_cmd = special_folder_path(special_folder_system) + "cmd.exe";
  // The current folder holds a cmd.exe of its own: it is not the one found.
  const Text folder = special_folder_path(special_folder_temp) + "lanzhou_current";
  ignore_failure(create_directory(folder));  // may stand from an earlier run
  ASSERT_TRUE(write_whole_file(folder + "\\cmd.exe", to_bytes("MZ planted")));
  // From here on, a bare relative name would reach the planted cmd.exe first.
  SetCurrentDirectoryW(gbk_to_wide(folder).c_str());
  EXPECT_EQ(find_command_program("cmd.exe"), system_cmd);
  // ".exe" is appended, and the name keeps the letter case it was given.
  EXPECT_EQ(find_command_program("CMD"), special_folder_path(special_folder_system) + "CMD.exe");
  // A name with any folder part, including ".\", gives an empty result rather than a relative
  // lookup.
  EXPECT_EQ(find_command_program(".\\cmd.exe"), "");
  EXPECT_EQ(find_command_program("lanzhou_current\\cmd.exe"), "");
  EXPECT_EQ(find_command_program("lanzhou-no-such-program"), "");
  EXPECT_EQ(find_command_program("C:\\no\\such.exe"), "C:\\no\\such.exe");  // a full path is taken as given
  // Leaves the folder first so that it can be removed.
  SetCurrentDirectoryW(L"C:\\");
  EXPECT_TRUE(delete_file(folder + "\\cmd.exe"));
  EXPECT_TRUE(remove_empty_directory(folder));
}

TEST(Processes, RegistryEditorByFullPath) {
  const Text editor = registry_editor_path();
  ASSERT_GE(editor.size(), 3u);
  // The path must start with a drive letter followed by ":\".
  EXPECT_EQ(editor.substr(1, 2), ":\\");
  EXPECT_TRUE(path_exists(editor)) << editor;
}

}  // namespace
