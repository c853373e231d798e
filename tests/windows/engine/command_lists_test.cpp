// The after-extraction commands run in the install directory, and the uninstall-time
// list recorded in uninst.ini, under Wine with real processes.
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/command_lists.h"
#include "engine/install_run.h"
#include "engine/registry_list.h"
#include "engine_test_support.h"
#include "package/install_settings.h"
#include "package/run_command_list.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "support/fresh_process_state.h"
#include "test_files.h"

namespace command_lists_test {

// Turns the UTF-8 literals in this file into the GBK Text the engine works in.
Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

class CommandListsTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // A folder name with a blank and non-ASCII characters, which must reach the started programs
    // intact.
    install_dir = path(g("安装 目录"));
    ASSERT_TRUE(create_directory(install_dir));
    // The runs are expected to start in this folder.
    install_settings().install_path = install_dir;
    ASSERT_TRUE(write_whole_file(install_dir + "\\probe.exe", read_whole_file(probe_program_path())));
    report = path("report.txt");
    set_probe_output(report);
    record = install_dir + "\\uninst.ini";
    // The record starts with a section of its own. The run is expected to append the uninstall
    // list after it and leave these lines as they are.
    ASSERT_TRUE(write_whole_file(record, to_bytes(g("[墨砾软件卸载配置]\r\n软件名称=产品\r\n"))));
  }
  void TearDown() override {
    set_probe_output("");
    ScratchFolder::TearDown();
  }
  // The four vectors are parallel, with one index per entry, so each add pushes to all four.
  static void add(RunCommandList& list, const Text& external, const Text& command, bool hide, bool wait) {
    list.external.push_back(external);
    list.commands.push_back(command);
    list.hide_window.push_back(hide);
    list.wait_for_exit.push_back(wait);
  }

  FreshProcessState state;
  RegistryImports imports;
  Text install_dir;
  Text report;
  Text record;
};

TEST_F(CommandListsTest, EntriesRunInOrderThenTheUninstallListIsRecorded) {
  // External flags are GBK words. An empty text is recorded as an empty value.
  const Text yes = g("真");
  const Text no = g("假");
  // The batch file is read in the console's code page: it names only its own folder's file.
  ASSERT_TRUE(write_whole_file(install_dir + "\\mark.bat", to_bytes("@echo off\r\necho bat> bat.txt\r\n")));
  add(after_extract_commands(), "", "probe.exe first", false, true);        // internal form, waited for
  add(after_extract_commands(), no, "probe.exe second", true, true);        // hidden
  add(after_extract_commands(), yes, "\"" + install_dir + "\\probe.exe\" third", false, true);  // as written
  add(after_extract_commands(), "", "mark.bat", true, false);               // through the shell
  add(uninstall_commands(), yes, "C:\\x.exe /u", true, false);
  add(uninstall_commands(), "", "clean.bat", false, true);

  run_after_extract_commands(install_run(imports));

  const auto runs = read_probe_runs(report, 3, 0);  // the waited-for entries have all ended
  ASSERT_EQ(runs.size(), 3u);
  // Each of the three probe runs sees three blanks before its arguments, including the third,
  // which was written with a quoted full path.
  EXPECT_EQ(runs[0].command_line, "   first");
  EXPECT_EQ(runs[1].command_line, "   second");
  EXPECT_EQ(runs[2].command_line, "   third");
  for (const ProbeRun& run : runs) EXPECT_EQ(run.directory, install_dir);
  // mark.bat is not waited for, so its output file is polled for instead.
  EXPECT_TRUE(wait_for_file(install_dir + "\\bat.txt")) << "the batch file did not run";

  // After the count, entries are numbered from 1 in list order, each with its four keys.
  const Text expected = g("[墨砾软件卸载配置]\r\n软件名称=产品\r\n[卸载时运行命令]\r\n欲运行的次数=2\r\n"
                          "是否外部运行1=真\r\n参数运行文件名1=C:\\x.exe /u\r\n是否隐藏窗口1=真\r\n是否等待返回1=假\r\n"
                          "是否外部运行2=\r\n参数运行文件名2=clean.bat\r\n是否隐藏窗口2=假\r\n是否等待返回2=真\r\n");
  const Bytes written = read_whole_file(record);
  EXPECT_EQ(Text(written.begin(), written.end()), expected);
}

TEST_F(CommandListsTest, EmptyListsRecordOnlyTheCount) {
  run_after_extract_commands(install_run(imports));
  const Bytes written = read_whole_file(record);
  EXPECT_EQ(Text(written.begin(), written.end()),
            g("[墨砾软件卸载配置]\r\n软件名称=产品\r\n[卸载时运行命令]\r\n欲运行的次数=0\r\n"));
  // No entry ran, so the probe never made its report.
  EXPECT_FALSE(path_exists(report));
}

}  // namespace
