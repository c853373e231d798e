// The relaunch of uninst.exe from the temp folder, with the probe program standing in
// for uninst.exe: it reports the command line it was started with.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uninstaller_start.h"
#include "engine_test_support.h"
#include "planted_link.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "test_files.h"

namespace uninstaller_relaunch_test {

Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

// The arguments as the started program's runtime splits them.
std::vector<std::wstring> split_arguments(const Text& command_line) {
  int count = 0;
  LPWSTR* raw = CommandLineToArgvW(to_wide(command_line).c_str(), &count);
  std::vector<std::wstring> arguments(raw, raw + count);
  LocalFree(raw);
  return arguments;
}

class UninstallerRelaunchTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    directory_ = path(g("My 卸载 dir"));
    temp_ = path("temp with blanks") + "\\";
    ASSERT_TRUE(create_directory(directory_));
    ASSERT_TRUE(create_directory(path("temp with blanks")));
    report_ = path("report.txt");
    set_probe_output(report_);
  }
  void TearDown() override {
    set_probe_output("");
    ScratchFolder::TearDown();
  }
  void write_record(const Text& product_name) {
    const Text record = directory_ + "\\uninst.ini";
    ASSERT_TRUE(write_ini_value(record, g("墨砾软件卸载配置"), g("软件名称"), product_name));
    ASSERT_TRUE(write_ini_value(record, g("墨砾软件卸载配置"), g("卸载路径"), recorded_path_));
  }

  Text directory_, temp_, report_;
  const Text recorded_path_ = g("C:\\Program Files\\岚舟 示例");
};

TEST_F(UninstallerRelaunchTest, TheCopyReceivesExactlyThreeArguments) {
  struct Case {
    std::string product_name;
    std::string copy_name;
  };
  const Case cases[] = {{"岚舟 示例", "岚舟 示例.exe"}, {"..\\..\\evil", "uninstaller.exe"}};
  std::size_t runs_so_far = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product_name);
    write_record(g(c.product_name));
    const Text copy = relaunch_from_temp_folder(probe_program_path(), directory_, temp_);
    EXPECT_EQ(copy, temp_ + g(c.copy_name));
    EXPECT_EQ(read_whole_file(copy), read_whole_file(probe_program_path()));
    const auto runs = read_probe_runs(report_, ++runs_so_far);
    ASSERT_EQ(runs.size(), runs_so_far);
    const std::vector<std::wstring> arguments = split_arguments(runs.back().command_line);
    ASSERT_EQ(arguments.size(), 4u) << runs.back().command_line;
    EXPECT_EQ(arguments[0], to_wide(copy));
    EXPECT_EQ(arguments[1], to_wide(recorded_path_));
    EXPECT_EQ(arguments[2], to_wide(directory_));
    EXPECT_EQ(arguments[3], L"卸载");
  }
}

TEST_F(UninstallerRelaunchTest, APlantedFileOfTheCopysNameIsNeverStarted) {
  write_record("Planted");
  const Text planted = temp_ + "Planted.exe";
  const std::wstring wide_planted = to_wide(planted);
  // How the usual name can be taken: a directory of that name; a file held open without
  // write sharing (as a copy still running holds it); a file that someone holds open for
  // writing, who could change it again after this run wrote it.
  enum class Planting { directory, held_file, writer };
  for (const Planting planting : {Planting::directory, Planting::held_file, Planting::writer}) {
    SCOPED_TRACE(static_cast<int>(planting));
    HANDLE held = INVALID_HANDLE_VALUE;
    if (planting == Planting::directory) {
      ASSERT_TRUE(create_directory(planted));
    } else {
      ASSERT_TRUE(write_whole_file(planted, to_bytes("planted")));
      const DWORD access = planting == Planting::writer ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
      const DWORD sharing = planting == Planting::writer ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                                         : FILE_SHARE_READ;
      held = CreateFileW(wide_planted.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    DeleteFileW(to_wide(report_).c_str());

    const Text copy = relaunch_from_temp_folder(probe_program_path(), directory_, temp_);
    const auto runs = read_probe_runs(report_, 1);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    ASSERT_FALSE(copy.empty());
    EXPECT_NE(copy, planted);
    EXPECT_EQ(copy.substr(0, temp_.size()), temp_) << copy;  // a fresh folder in the temp folder
    EXPECT_EQ(copy.substr(copy.size() - 12), "\\Planted.exe") << copy;
    EXPECT_EQ(read_whole_file(copy), read_whole_file(probe_program_path()));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(split_arguments(runs[0].command_line)[0], to_wide(copy));
    if (planting == Planting::held_file) {
      EXPECT_EQ(read_whole_file(planted), to_bytes("planted"));
    }
    // The writer's file may be gone: it let this run delete it, and the name was then
    // still taken until the writer let go.
    if (planting == Planting::directory) {
      ASSERT_TRUE(RemoveDirectoryW(wide_planted.c_str()));
    } else {
      DeleteFileW(wide_planted.c_str());
      ASSERT_FALSE(path_exists(planted));
    }
  }
}

TEST_F(UninstallerRelaunchTest, ALinkPlantedUnderTheCopysNameLeadsNoWriteElsewhere) {
  write_record("Linked");
  const Text target = path("target.txt");
  ASSERT_TRUE(write_whole_file(target, to_bytes("target")));
  ASSERT_TRUE(CreateHardLinkW(to_wide(temp_ + "Linked.exe").c_str(), to_wide(target).c_str(), nullptr));

  const Text copy = relaunch_from_temp_folder(probe_program_path(), directory_, temp_);

  EXPECT_EQ(read_whole_file(target), to_bytes("target"));
  EXPECT_EQ(copy, temp_ + "Linked.exe");
  EXPECT_EQ(read_whole_file(copy), read_whole_file(probe_program_path()));
  EXPECT_EQ(read_probe_runs(report_, 1).size(), 1u);
}

TEST_F(UninstallerRelaunchTest, ASymbolicLinkUnderTheCopysNameIsLeftAndLeadsNothingAnywhere) {
  write_record("Symlinked");
  const Text target = path("target.exe");
  ASSERT_TRUE(write_whole_file(target, to_bytes("target")));
  archiver_test::PlantedLinks links;
  // Made as Wine reads a link: a Unix one, which Wine's own DeleteFileW would follow.
  if (!links.plant(to_wide(temp_ + "Symlinked.exe"), to_wide(target), false)) GTEST_SKIP() << "no links here";

  const Text copy = relaunch_from_temp_folder(probe_program_path(), directory_, temp_);
  const auto runs = read_probe_runs(report_, 1);
  links.remove_all();

  EXPECT_EQ(read_whole_file(target), to_bytes("target"));
  ASSERT_FALSE(copy.empty());
  EXPECT_NE(copy, temp_ + "Symlinked.exe");
  EXPECT_EQ(copy.substr(0, temp_.size()), temp_) << copy;
  EXPECT_EQ(read_whole_file(copy), read_whole_file(probe_program_path()));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(split_arguments(runs[0].command_line)[0], to_wide(copy));
}

TEST_F(UninstallerRelaunchTest, NothingStartsWithoutAProgramToCopy) {
  write_record("Empty");
  EXPECT_EQ(relaunch_from_temp_folder(path("missing.exe"), directory_, temp_), "");
  EXPECT_TRUE(read_probe_runs(report_, 1, 500).empty());
}

}  // namespace
