/*
 * Tests special_folder_path and temp_file_name. Folder paths must end in exactly one backslash and
 * match what the system's own wide calls report, and unknown ids must give empty text. Temp names
 * must be unused hex ".tmp" names inside the given folder, tried in both the temp folder and the
 * GBK-named scratch folder that ScratchDirectoryTest creates.
 */
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cctype>
#include <string>

#include "platform/shell_folders.h"
#include "scratch_directory.h"

namespace shell_folders_test {

// Accepts a name like "1A2F.tmp": at least one hex digit before the first dot, and exactly ".tmp"
// from that dot on. "a.b.tmp" fails because the text from the first dot is ".b.tmp".
bool is_temp_name(const Text& name) {
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == Text::npos || name.substr(dot) != ".tmp") return false;
  for (std::size_t i = 0; i < dot; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

TEST(SpecialFolderPath, TempFolderEndsInABackslashAndExists) {
  const Text temp = special_folder_path(special_folder_temp);
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '\\');
  EXPECT_TRUE(directory_exists(temp));
}

TEST(SpecialFolderPath, DesktopProgramsAndSystemFoldersEndInABackslash) {
  const int ids[] = {special_folder_desktop, special_folder_programs, special_folder_system};
  for (int id : ids) {
    const Text folder = special_folder_path(id);
    ASSERT_FALSE(folder.empty()) << id;
    EXPECT_EQ(folder.back(), '\\') << id;
    // This drops the final backslash and looks at the character before it, so a doubled backslash
    // at the end fails.
    EXPECT_NE(folder.substr(0, folder.size() - 1).back(), '\\') << id;
  }
}

// special_folder_system is compared with GetSystemDirectoryW, and special_folder_desktop with
// CSIDL_DESKTOPDIRECTORY, each with one backslash added.
TEST(SpecialFolderPath, IdsAreTheRuntimesNotTheShells) {
  wchar_t system[MAX_PATH + 1] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH + 1), 0u);
  const std::wstring expected = std::wstring(system) + L"\\";
  const Text got = special_folder_path(special_folder_system);
  // Each GBK byte is widened by value, which matches the W result only while the path is ASCII.
  EXPECT_EQ(std::wstring(got.begin(), got.end()), expected);  // ASCII in every prefix
  wchar_t desktop[MAX_PATH + 1] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);
  const Text got_desktop = special_folder_path(special_folder_desktop);
  EXPECT_EQ(std::wstring(got_desktop.begin(), got_desktop.end()), std::wstring(desktop) + L"\\");
}

TEST(SpecialFolderPath, UnknownIdsGiveNothing) {
  EXPECT_TRUE(special_folder_path(-1).empty());
  EXPECT_TRUE(special_folder_path(9999).empty());
}

class TempFileNameTest : public ScratchDirectoryTest,
                         public ::testing::WithParamInterface<bool> {};

TEST_P(TempFileNameTest, IsAFreeHexNameInTheFolder) {
  // true picks the scratch folder with a backslash added; false picks the temp folder, which
  // already ends in one.
  const Text folder = GetParam() ? root_ + "\\" : temp_;
  const Text name = temp_file_name(folder);
  ASSERT_FALSE(name.empty());
  const Text prefix = GetParam() ? root_ + "\\" : temp_;
  ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
  EXPECT_TRUE(is_temp_name(name.substr(prefix.size()))) << name;
  // The name must not exist yet; creating and deleting a directory under it then shows it can be
  // used.
  EXPECT_FALSE(path_exists(name));
  // The start-up uses the name for its work directory.
  EXPECT_TRUE(create_directory(name));
  EXPECT_TRUE(delete_directory(name));
}

// The temp folder itself, and the Chinese scratch folder inside it.
INSTANTIATE_TEST_SUITE_P(Folders, TempFileNameTest, ::testing::Bool());

TEST_F(ScratchDirectoryTest, TempFileNameInAMissingFolderFails) {
  EXPECT_TRUE(temp_file_name(in_root("absent")).empty());
  // An empty folder argument also gives an empty name.
  EXPECT_TRUE(temp_file_name("").empty());
}

}  // namespace
