#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "package/package_state.h"
#include "package/package_texts.h"
#include "package/setup_mode.h"
#include "package/work_directory.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/program.h"
#include "platform/shell_folders.h"
#include "support/fresh_state.h"
#include "test_files.h"

namespace work_directory_test {

bool is_fresh_name(const Text& name) {
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == Text::npos || name.substr(dot) != ".tmp\\") return false;
  for (std::size_t i = 0; i < dot; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The payload archive as the configuration resource stores one: without its 8 header bytes.
Bytes stored_config_archive() {
  const Bytes archive = read_whole_file(PAYLOAD_ARCHIVE_PATH);
  return archive.size() > 8 ? Bytes(archive.begin() + 8, archive.end()) : Bytes();
}

TEST(WorkDirectory, EachCallMakesANewDirectoryOfItsOwnInTheTempFolder) {
  const Text temp = special_folder_path(special_folder_temp);
  std::set<Text> made;
  for (int i = 0; i < 20; ++i) {
    const Text dir = make_work_directory();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(dir.rfind(temp, 0), 0u) << dir;
    EXPECT_TRUE(is_fresh_name(dir.substr(temp.size()))) << dir;
    EXPECT_TRUE(directory_exists(dir));
    EXPECT_TRUE(made.insert(dir).second) << "made twice: " << dir;
  }
  for (const Text& dir : made) ignore_failure(delete_directory(dir));
}

TEST(FreshDirectory, NeedsAnExistingAbsoluteFolder) {
  EXPECT_TRUE(make_fresh_directory("").empty());
  EXPECT_TRUE(make_fresh_directory("relative").empty());
  EXPECT_TRUE(make_fresh_directory("C:\\no-such-folder\\below").empty());
  EXPECT_FALSE(path_exists("C:\\no-such-folder"));
}

TEST(WorkDirectory, UnpacksTheConfigurationIntoTheDirectoryItMade) {
  FreshState<PackageState> package;  // the archiver bridge's call state
  install_archiver_dll();
  SetupState state;
  unpack_config_archive(state, stored_config_archive());
  ASSERT_TRUE(state.work_dir_made);
  EXPECT_TRUE(path_exists(state.work_dir + config_archive_file_name));
  EXPECT_TRUE(path_exists(state.work_dir + "top.txt"));
  delete_work_dir(state);
  EXPECT_FALSE(path_exists(state.work_dir));
}

// TMP and TEMP at a folder that does not exist: GetTempPath still names it.
class MissingTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    save(L"TMP", tmp_);
    save(L"TEMP", temp_);
    SetEnvironmentVariableW(L"TMP", L"C:\\missing-temp");
    SetEnvironmentVariableW(L"TEMP", L"C:\\missing-temp");
    GetCurrentDirectoryW(MAX_PATH, current_);
    SetCurrentDirectoryW(L"C:\\");
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"TMP", tmp_.empty() ? nullptr : tmp_.c_str());
    SetEnvironmentVariableW(L"TEMP", temp_.empty() ? nullptr : temp_.c_str());
    SetCurrentDirectoryW(current_);
  }
  static void save(const wchar_t* name, std::wstring& value) {
    wchar_t buffer[MAX_PATH] = {};
    if (GetEnvironmentVariableW(name, buffer, MAX_PATH) > 0) value = buffer;
  }
  FreshState<PackageState> package_;
  std::wstring tmp_, temp_;
  wchar_t current_[MAX_PATH] = {};
};

TEST_F(MissingTempFolder, NothingIsWrittenAnywhereAndTheRunGoesOnWithoutConfiguration) {
  ASSERT_EQ(special_folder_path(special_folder_temp), "C:\\missing-temp\\");
  EXPECT_TRUE(make_work_directory().empty());

  SetupState state;
  unpack_config_archive(state, stored_config_archive());
  EXPECT_TRUE(state.work_dir.empty());
  EXPECT_FALSE(state.work_dir_made);
  // Neither the drive root nor the current directory (also the root here) got the
  // archive or its files, and the missing folder was not made on the way.
  for (const char* name : {"C:\\data.7z", "C:\\top.txt", "\\data.7z", "data.7z"}) EXPECT_FALSE(path_exists(name)) << name;
  EXPECT_FALSE(path_exists("C:\\missing-temp"));

  // The preview keeps its own directory as the work directory.
  SetupState preview;
  preview.work_dir = program_directory() + "\\";
  unpack_config_archive(preview, stored_config_archive());
  EXPECT_EQ(preview.work_dir, program_directory() + "\\");
  EXPECT_FALSE(preview.work_dir_made);
}

using ForeignFolder = ScratchFolder;

TEST_F(ForeignFolder, AWorkDirThisRunDidNotMakeIsNeverDeleted) {
  SetupState state;
  state.work_dir = folder_ + "\\";
  delete_work_dir(state);
  EXPECT_TRUE(directory_exists(folder_));

  // Made by this run: deleted once. A folder of the same name that appears afterwards
  // belongs to someone else.
  state.work_dir_made = true;
  delete_work_dir(state);
  EXPECT_FALSE(path_exists(folder_));
  ASSERT_TRUE(create_directory(folder_));
  delete_work_dir(state);
  EXPECT_TRUE(directory_exists(folder_));
}

}  // namespace
