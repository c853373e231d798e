// The removal's look at a path on disk: through real directories only, a link told as
// one (directory links by their attribute, file links by where they lead), and a link
// deleted as itself or not at all.
#include <windows.h>

#include <gtest/gtest.h>

#include "disk_links.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/path_on_disk.h"
#include "platform/win32/gbk_conversion.h"
#include "scratch_directory.h"

namespace path_on_disk_test {

const Bytes kept = to_bytes("outside, keep");

class PathOnDiskTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    tree_ = in_root("tree");
    outside_ = in_root("outside");
    ASSERT_TRUE(create_directory(tree_));
    ASSERT_TRUE(create_directory(tree_ + "\\sub"));
    ASSERT_TRUE(create_directory(outside_));
    ASSERT_TRUE(write_whole_file(tree_ + "\\sub\\a.txt", to_bytes("a")));
    ASSERT_TRUE(write_whole_file(outside_ + "\\victim.txt", kept));
  }
  void TearDown() override {
    for (const std::wstring& link : links_) disk_links::remove_link(link);
    ScratchDirectoryTest::TearDown();
  }
  // A link inside the tree; the test is skipped where the system cannot make one.
  bool link(const Text& name, const Text& target, bool directory) {
    const std::wstring wide = gbk_to_wide(tree_ + "\\" + name);
    if (!disk_links::make_link(wide, gbk_to_wide(target), directory)) return false;
    links_.push_back(wide);
    return true;
  }

  Text tree_, outside_;
  std::vector<std::wstring> links_;
};

TEST_F(PathOnDiskTest, RealDirectoriesAndTheirFiles) {
  EXPECT_EQ(examine_path_below(tree_, tree_ + "\\sub\\a.txt"), PathOnDisk::plain);
  EXPECT_EQ(examine_path_below(tree_, tree_ + "\\sub"), PathOnDisk::plain);
  EXPECT_EQ(examine_path_below(tree_ + "\\", tree_ + "\\SUB\\A.TXT"), PathOnDisk::plain);  // letter case folded
  EXPECT_EQ(examine_path_below(tree_, tree_ + "\\sub\\missing.txt"), PathOnDisk::missing);
  EXPECT_EQ(examine_path_below(tree_, tree_ + "\\sub\\a.txt\\x"), PathOnDisk::missing);  // a file on the way
  EXPECT_EQ(examine_path_below("C:", "C:\\windows"), PathOnDisk::plain);  // a drive root as the folder
}

TEST_F(PathOnDiskTest, PathsNotBelowTheFolderAreUnusable) {
  EXPECT_EQ(examine_path_below(tree_, tree_), PathOnDisk::unusable);
  EXPECT_EQ(examine_path_below(tree_, outside_ + "\\victim.txt"), PathOnDisk::unusable);
  EXPECT_EQ(examine_path_below(tree_ + "\\sub", tree_ + "\\subway\\a.txt"), PathOnDisk::unusable);
  EXPECT_EQ(examine_path_below(tree_, ""), PathOnDisk::unusable);
  EXPECT_EQ(examine_path_below("", tree_ + "\\sub"), PathOnDisk::unusable);
}

TEST_F(PathOnDiskTest, ADirectoryLinkOnTheWayOrAtTheEnd) {
  if (!link("bin", outside_, true)) GTEST_SKIP() << "this system cannot make directory links";
  ASSERT_EQ(read_whole_file(tree_ + "\\bin\\victim.txt"), kept);  // the link leads outside
  EXPECT_EQ(examine_path_below(tree_, tree_ + "\\bin\\victim.txt"), PathOnDisk::through_link);
  EXPECT_EQ(examine_path_below(tree_, tree_ + "\\bin"), PathOnDisk::link);
  EXPECT_EQ(examine_path_below(tree_ + "\\bin", tree_ + "\\bin\\victim.txt"), PathOnDisk::plain);  // the folder is taken as it is
}

TEST_F(PathOnDiskTest, AFileLinkIsToldByWhereItLeads) {
  if (!link("a.txt", outside_ + "\\victim.txt", false)) GTEST_SKIP() << "this system cannot make file links";
  ASSERT_EQ(read_whole_file(tree_ + "\\a.txt"), kept);
  EXPECT_EQ(examine_path_below(tree_, tree_ + "\\a.txt"), PathOnDisk::link);
}

TEST_F(PathOnDiskTest, ALinkIsDeletedAsItselfOrNotAtAll) {
  if (!link("bin", outside_, true) || !link("a.txt", outside_ + "\\victim.txt", false))
    GTEST_SKIP() << "this system cannot make links";
  const bool deleted_directory_link = delete_link(tree_ + "\\bin");
  const bool deleted_file_link = delete_link(tree_ + "\\a.txt");
  // Wine deletes what a link names, so there a link is never deleted at all.
  EXPECT_EQ(deleted_directory_link, !disk_links::under_wine());
  EXPECT_EQ(deleted_file_link, !disk_links::under_wine());
  EXPECT_EQ(read_whole_file(outside_ + "\\victim.txt"), kept);
  EXPECT_TRUE(directory_exists(outside_));
  EXPECT_FALSE(delete_link(tree_ + "\\sub\\a.txt"));  // no link: nothing deleted
  EXPECT_TRUE(path_exists(tree_ + "\\sub\\a.txt"));
}

TEST_F(PathOnDiskTest, AFileInUseIsScheduledForTheRestart) {
  const Text file = tree_ + "\\sub\\a.txt";
  const HANDLE held = CreateFileW(gbk_to_wide(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(delete_file(file));
  EXPECT_EQ(examine_path_below(tree_, file), PathOnDisk::plain);  // an attribute look needs no share
  EXPECT_TRUE(schedule_removal_at_restart(file));
  CloseHandle(held);

  wchar_t pending[32768] = {};
  DWORD size = sizeof pending;
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                         L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, pending, &size),
            ERROR_SUCCESS);
  // Pairs of a source and an empty target (a deletion): an empty entry ends nothing.
  bool listed = false;
  const std::wstring wanted = L"\\??\\" + gbk_to_wide(file);
  for (std::size_t at = 0; at < size / sizeof(wchar_t); at += wcslen(pending + at) + 1)
    if (_wcsicmp(pending + at, wanted.c_str()) == 0) listed = true;
  EXPECT_TRUE(listed) << "the file is not among the pending deletions";
}

}  // namespace
