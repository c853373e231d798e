// The relaunched copy's uninstall page and its uninstall-time commands.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/uninstall_run.h"
#include "engine/uninstall_state.h"
#include "engine/uninstaller_start.h"
#include "engine_test_support.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "support/fresh_process_state.h"
#include "test_files.h"
#include "wizard/window_template.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace uninstall_page_test {

// Turns the UTF-8 literals of this source into the GBK text that the record file and the window
// captions use.
Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

// Relative to HKEY_LOCAL_MACHINE. The product key is appended after the trailing backslash, for
// example "...\Uninstall\P".
const Text uninstall_key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class UninstallPageTest : public ScratchFolder {
 protected:
  // The window template and the wizard UI must exist before show_uninstall_page can set captions
  // on their units.
  void SetUp() override {
    ScratchFolder::SetUp();
    build_window_template();
    init_wizard_ui();
  }
  void TearDown() override {
    // Removes the product key the caption test writes, and clears the probe report path, so later
    // tests start clean.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\P");
    set_probe_output("");
    ScratchFolder::TearDown();
  }
  void write_record(const Text& section, const Text& key, const Text& value) {
    // The record goes into folder_, which the tests pass as the install directory.
    ASSERT_TRUE(write_ini_value(folder_ + "\\uninst.ini", section, key, value));
  }
  static Text caption(const Text& unit, int property) {
    return property_as_text(read_unit_property(unit_named(unit), property));
  }

  FreshProcessState state;
};

TEST_F(UninstallPageTest, CaptionLabelAndBackgroundNameTheProduct) {
  write_record(g("墨砾软件卸载配置"), g("软件名称"), "P");
  write_record(g("墨砾软件卸载配置"), g("软件版本"), "1.0");
  const Bytes picture = {0xFF, 0xD8, 0x01, 0x02};
  // These bytes are read back from the product's uninstall key and must reach the shadow window's
  // background unchanged.
  ASSERT_TRUE(write_registry_item(registry_local_machine, uninstall_key + "P\\" + g("界面大图片"), picture));

  show_uninstall_page(window_view(), uninstall_state(), folder_);

  // Name and version are joined with no separator: "P" and "1.0" give "P1.0", and the wizard
  // suffix follows.
  EXPECT_EQ(property_as_text(read_unit_property(window_unit, window_caption_property)), "P1.0" + g(" 卸载向导"));
  EXPECT_EQ(caption(info_label_name, label_caption_property), g("即将为你卸载“") + "P1.0" + g("”"));
  EXPECT_EQ(property_as_bytes(read_unit_property(unit_named(shadow_window_name), shadow_background_property)),
            picture);
  EXPECT_TRUE(unit_model().unit(window_unit)->visible);
}

TEST_F(UninstallPageTest, WithoutARecordTheTextsAreBare) {
  // With no uninst.ini in the folder, name and version are empty and only the fixed texts remain.
  show_uninstall_page(window_view(), uninstall_state(), path("missing"));
  EXPECT_EQ(property_as_text(read_unit_property(window_unit, window_caption_property)), g(" 卸载向导"));
  EXPECT_EQ(caption(info_label_name, label_caption_property), g("即将为你卸载“”"));
}

TEST_F(UninstallPageTest, ExternalUninstallCommandsSplitIntoProgramAndArguments) {
  // regsvr32.exe /u /s x.dll in the record's words: a program and its arguments.
  const Text report = path("report.txt");
  set_probe_output(report);
  const Text section = g("卸载时运行命令");
  const Text probe = probe_program_path();
  // The second argument is the folder holding uninst.ini, and it is the one run_uninstall_commands
  // reads the record from.
  uninstall_state().arguments = {"C:\\recorded", folder_, g("卸载")};
  write_record(section, g("欲运行的次数"), "1");
  write_record(section, g("是否外部运行") + "1", g("真"));
  // A single value holding program path plus arguments. The probe must be started as the program,
  // with the rest passed as its arguments.
  write_record(section, g("参数运行文件名") + "1", probe + " /u /s x.dll");
  write_record(section, g("是否等待返回") + "1", g("真"));

  run_uninstall_commands(uninstall_state());

  const auto runs = read_probe_runs(report, 1, 0);  // waited for
  ASSERT_EQ(runs.size(), 1u) << "the command did not run";
  EXPECT_EQ(runs[0].command_line, "   /u /s x.dll");
}

TEST_F(UninstallPageTest, UninstallCommandsRunAsWrittenOrFromTheInstallDirectory) {
  const Text report = path("report.txt");
  set_probe_output(report);
  const Text section = g("卸载时运行命令");
  const Text probe = probe_program_path();
  const Text probe_folder = probe.substr(0, probe.rfind('\\'));
  // Here the install directory is the probe's own folder, so the bare name in command 2 can be
  // found there.
  uninstall_state().arguments = {"C:\\recorded", probe_folder, g("卸载")};
  // The record lies in the probe's folder, which the run takes as the install directory.
  const Text record = probe_folder + "\\uninst.ini";
  ASSERT_TRUE(write_ini_value(record, section, g("欲运行的次数"), "2"));
  ASSERT_TRUE(write_ini_value(record, section, g("是否外部运行") + "1", g("真")));
  ASSERT_TRUE(write_ini_value(record, section, g("参数运行文件名") + "1", probe));
  ASSERT_TRUE(write_ini_value(record, section, g("是否等待返回") + "1", g("真")));
  ASSERT_TRUE(write_ini_value(record, section, g("是否外部运行") + "2", g("假")));
  // Not external and given by bare name only, so it has to be resolved against the install
  // directory.
  ASSERT_TRUE(write_ini_value(record, section, g("参数运行文件名") + "2", "command_probe.exe"));
  ASSERT_TRUE(write_ini_value(record, section, g("是否等待返回") + "2", g("真")));

  run_uninstall_commands(uninstall_state());
  // The record lies outside the scratch folder, so it is deleted right after the run rather than
  // left for TearDown.
  DeleteFileW(to_wide(record).c_str());

  // Both commands must have reached the probe: the full path and the bare name.
  const auto runs = read_probe_runs(report, 2);
  ASSERT_EQ(runs.size(), 2u);
  // Both reach the probe, which the command runner starts in its own folder.
  for (const ProbeRun& run : runs) EXPECT_EQ(run.directory, probe_folder);
}

}  // namespace
