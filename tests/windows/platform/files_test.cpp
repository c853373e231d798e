/*
 * Exercises the whole-file and directory routines on a scratch tree with Chinese names, checking
 * results against the wide names on disk. Reads and writes must keep bytes exact, truncate old
 * content and fail quietly on missing paths, while write_new_file only creates. delete_directory
 * is run on trees with read-only entries, trailing separators and depths past MAX_PATH; it must
 * refuse drive, share and long-path roots, and must remove junctions without touching their
 * targets, which make_junction builds by hand.
 */
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/directories.h"
#include "platform/files.h"
#include "scratch_directory.h"

namespace files_test {

using FilesTest = ScratchDirectoryTest;

// Bytes that a text-mode or encoding conversion would alter: zero, 0xff, a CR LF pair and a pair
// of high bytes.
const Bytes sample = {'a', 0, 'b', 0xff, '\r', '\n', 0xd6, 0xd0};

Text chinese_file_name() { return gbk_file_word + ".txt"; }

TEST_F(FilesTest, WrittenBytesReadBackUnderTheirChineseName) {
  const Text path = in_root(chinese_file_name());
  ASSERT_TRUE(write_whole_file(path, sample));
  EXPECT_EQ(read_whole_file(path), sample);
  // The name on disk is the real 中文目录\文件.txt, not a mangled ANSI spelling.
  EXPECT_TRUE(wide_path_exists(wide_root() + L"\\" + wide_file_word + L".txt"));
}

TEST_F(FilesTest, WriteReplacesTheWholeOldContent) {
  const Text path = in_root(chinese_file_name());
  ASSERT_TRUE(write_whole_file(path, Bytes(1000, 'x')));
  // A shorter write must truncate, not overlay: 1000 x's, then new, read back as just new.
  ASSERT_TRUE(write_whole_file(path, {'n', 'e', 'w'}));
  EXPECT_EQ(read_whole_file(path), (Bytes{'n', 'e', 'w'}));
  // An empty write leaves an existing, zero-length file.
  ASSERT_TRUE(write_whole_file(path, {}));
  EXPECT_TRUE(path_exists(path));
  EXPECT_TRUE(read_whole_file(path).empty());
}

TEST_F(FilesTest, NewFileNeverWritesThroughAnExistingName) {
  const Text path = in_root(chinese_file_name());
  // write_new_file only creates: it fails on an existing file, an existing directory or a missing
  // parent, and leaves the old content alone.
  ASSERT_TRUE(write_new_file(path, sample));
  EXPECT_EQ(read_whole_file(path), sample);
  EXPECT_FALSE(write_new_file(path, {'n', 'e', 'w'}));  // a file of that name
  EXPECT_EQ(read_whole_file(path), sample);
  ASSERT_TRUE(create_directory(in_root("dir")));
  EXPECT_FALSE(write_new_file(in_root("dir"), sample));  // a directory of that name
  EXPECT_FALSE(write_new_file(in_root("missing\\x.bin"), sample));
}

TEST_F(FilesTest, MissingFilesAndFoldersFailQuietly) {
  EXPECT_TRUE(read_whole_file(in_root("absent.bin")).empty());
  EXPECT_TRUE(read_whole_file("").empty());
  EXPECT_FALSE(write_whole_file(in_root("absent\\x.bin"), sample));
  EXPECT_FALSE(write_whole_file("", sample));
}

TEST_F(FilesTest, ReadsAFileThatAnotherHandleHoldsOpenForWriting) {
  const Text path = in_root(chinese_file_name());
  ASSERT_TRUE(write_whole_file(path, sample));
  // Another handle is open for writing with read and write sharing, so read_whole_file succeeds
  // only if its own share mode allows that writer.
  HANDLE writer = CreateFileW((wide_root() + L"\\" + wide_file_word + L".txt").c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(read_whole_file(path), sample);
  CloseHandle(writer);
}

TEST_F(FilesTest, CreateDirectoryMakesOneLevelOnce) {
  const Text folder = in_root(gbk_subfolder);
  EXPECT_TRUE(create_directory(folder));
  // create_directory fails on an existing folder and never makes missing parents.
  EXPECT_FALSE(create_directory(folder));  // exists already
  EXPECT_TRUE(directory_exists(folder));
  // A trailing backslash is accepted when testing for a directory.
  EXPECT_TRUE(directory_exists(folder + "\\"));
  EXPECT_FALSE(create_directory(in_root("a\\b")));  // parent missing
  EXPECT_FALSE(create_directory(""));
}

TEST_F(FilesTest, ExistenceTellsFilesFromDirectories) {
  const Text file = in_root(chinese_file_name());
  ASSERT_TRUE(write_whole_file(file, sample));
  EXPECT_TRUE(path_exists(file));
  EXPECT_FALSE(directory_exists(file));
  EXPECT_TRUE(path_exists(root_));
  EXPECT_TRUE(directory_exists(root_));
  EXPECT_FALSE(path_exists(in_root("absent")));
  EXPECT_FALSE(directory_exists(in_root("absent")));
  EXPECT_FALSE(path_exists(""));
  EXPECT_FALSE(directory_exists(""));
}

// Files at two levels, a subfolder and an empty folder inside it.
void build_tree(const Text& top) {
  ASSERT_TRUE(create_directory(top));
  ASSERT_TRUE(write_whole_file(top + "\\" + gbk_file_word + ".txt", sample));
  ASSERT_TRUE(write_whole_file(top + "\\readonly.txt", sample));
  ASSERT_TRUE(create_directory(top + "\\" + gbk_subfolder));
  ASSERT_TRUE(create_directory(top + "\\" + gbk_subfolder + "\\empty"));
  ASSERT_TRUE(write_whole_file(top + "\\" + gbk_subfolder + "\\" + gbk_file_word, sample));
}

void make_read_only(const std::wstring& path) {
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
}

class DeleteDirectoryTest : public ScratchDirectoryTest,
                            public ::testing::WithParamInterface<const char*> {};

// Read-only marks on a file, on a nested file and on a folder itself must all be overcome by the
// delete.
TEST_P(DeleteDirectoryTest, RemovesTheTreeWithReadOnlyEntries) {
  const Text top = in_root(gbk_subfolder);
  build_tree(top);
  // Spelled in wide form, this must name the same folder as gbk_subfolder for the marks to land in
  // the tree.
  const std::wstring wide_top = wide_root() + L"\\子目录";
  make_read_only(wide_top + L"\\readonly.txt");
  make_read_only(wide_top + L"\\子目录\\文件");
  make_read_only(wide_top + L"\\子目录");
  // The parameter appends no separator, a backslash or a slash, and each form must still delete.
  EXPECT_TRUE(delete_directory(top + GetParam()));
  EXPECT_FALSE(wide_path_exists(wide_top));
  EXPECT_TRUE(directory_exists(root_));  // only what was named goes
}

// The work directory is handed over with its trailing backslash.
INSTANTIATE_TEST_SUITE_P(PathForms, DeleteDirectoryTest, ::testing::Values("", "\\", "/"));

TEST_F(FilesTest, DeleteDirectoryRemovesATreeDeeperThanMaxPath) {
  // Extracted payloads can nest beyond MAX_PATH; such a tree is built with "\\?\" paths.
  const std::wstring top = L"\\\\?\\" + wide_root() + L"\\deep";
  std::wstring level = top;
  ASSERT_TRUE(CreateDirectoryW(level.c_str(), nullptr));
  // Each level adds 41 characters until the path passes MAX_PATH + 100, that is 360 characters.
  while (level.size() < MAX_PATH + 100) {
    level += L"\\" + std::wstring(40, L'd');
    ASSERT_TRUE(CreateDirectoryW(level.c_str(), nullptr));
  }
  HANDLE file = CreateFileW((level + L"\\" + wide_file_word).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The tree is named by its ordinary short path; delete_directory has to reach the levels beyond
  // MAX_PATH itself.
  EXPECT_TRUE(delete_directory(in_root("deep")));
  EXPECT_FALSE(wide_path_exists(top));
}

TEST_F(FilesTest, DeleteDirectoryRefusesFilesAndMissingPaths) {
  const Text file = in_root(chinese_file_name());
  ASSERT_TRUE(write_whole_file(file, sample));
  // A file is refused and stays, and a missing path fails.
  EXPECT_FALSE(delete_directory(file));
  EXPECT_TRUE(path_exists(file));
  EXPECT_FALSE(delete_directory(in_root("absent")));
}

class DeleteDirectoryRefusalTest : public ScratchDirectoryTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(DeleteDirectoryRefusalTest, RefusesRootsAndDeletesNothing) {
  // With the current directory inside the scratch tree, "C:" would mean that tree if
  // it were resolved instead of refused.
  const Text marker = in_root(chinese_file_name());
  ASSERT_TRUE(write_whole_file(marker, sample));
  ASSERT_TRUE(SetCurrentDirectoryW(wide_root().c_str()));
  EXPECT_FALSE(delete_directory(GetParam()));
  EXPECT_TRUE(path_exists(marker));
  EXPECT_TRUE(directory_exists("C:\\windows\\system32"));
}

INSTANTIATE_TEST_SUITE_P(Roots, DeleteDirectoryRefusalTest,
                         ::testing::Values("", "C:", "C:\\", "C:/", "c:\\\\", "\\", "/",
                                           "\\\\server\\share", "\\\\server\\share\\",
                                           "//server/share", "\\\\?\\C:\\", "\\\\?\\UNC\\server\\share"));

// A mount-point reparse buffer, as FSCTL_SET_REPARSE_POINT takes it for a junction.
bool make_junction(const std::wstring& link, const std::wstring& target) {
  // Builds a junction by hand: an empty directory, opened as a reparse point with backup
  // semantics, gets a mount-point buffer through FSCTL_SET_REPARSE_POINT.
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + target;
  const USHORT substitute_bytes = static_cast<USHORT>(substitute.size() * sizeof(wchar_t));
  const USHORT print_bytes = static_cast<USHORT>(target.size() * sizeof(wchar_t));
  // ReparseTag, ReparseDataLength, Reserved, then the mount-point fields and both names.
  const std::size_t path_buffer = substitute_bytes + sizeof(wchar_t) + print_bytes + sizeof(wchar_t);
  // 8 bytes of offsets and lengths precede the names, so 28 bytes of names give a data length of
  // 36.
  const USHORT data_length = static_cast<USHORT>(8 + path_buffer);
  // Plus the 8-byte header of tag, data length and reserved field: 44 bytes in the example.
  std::vector<std::uint8_t> buffer(8 + data_length, 0);
  auto put16 = [&](std::size_t at, USHORT value) { std::memcpy(&buffer[at], &value, 2); };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(&buffer[0], &tag, 4);
  put16(4, data_length);
  // The substitute name sits at offset 0 of the path buffer, and the print name just after its
  // terminating null.
  put16(8, 0);
  put16(10, substitute_bytes);
  put16(12, static_cast<USHORT>(substitute_bytes + sizeof(wchar_t)));
  put16(14, print_bytes);
  // The path buffer starts at byte 16; the zero fill supplies both terminating nulls.
  std::memcpy(&buffer[16], substitute.data(), substitute_bytes);
  std::memcpy(&buffer[16 + substitute_bytes + sizeof(wchar_t)], target.data(), print_bytes);
  DWORD returned = 0;
  const BOOL made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  CloseHandle(handle);
  // On failure the empty directory is removed, so no plain folder is left in the link's place.
  if (!made) RemoveDirectoryW(link.c_str());
  return made != 0;
}

TEST_F(FilesTest, DeleteDirectoryRemovesAJunctionButNotItsTarget) {
  const Text outside = in_root("outside");
  ASSERT_TRUE(create_directory(outside));
  ASSERT_TRUE(write_whole_file(outside + "\\keep.txt", sample));
  const Text tree = in_root(gbk_subfolder);
  ASSERT_TRUE(create_directory(tree));
  const std::wstring wide_tree = wide_root() + L"\\子目录";
  // Where make_junction fails, the test is skipped rather than failed.
  if (!make_junction(wide_tree + L"\\link", wide_root() + L"\\outside"))
    GTEST_SKIP() << "this system cannot create junctions";
  ASSERT_TRUE(path_exists(tree + "\\link\\keep.txt"));  // the link leads to the target

  // Deleting the tree must remove the link without descending into it: keep.txt in the target
  // survives.
  EXPECT_TRUE(delete_directory(tree));
  EXPECT_FALSE(path_exists(tree));
  EXPECT_EQ(read_whole_file(outside + "\\keep.txt"), sample);

  // Named directly, the junction itself goes and its target stays.
  ASSERT_TRUE(make_junction(wide_root() + L"\\direct", wide_root() + L"\\outside"));
  // A junction named directly is removed as the link alone.
  EXPECT_TRUE(delete_directory(in_root("direct")));
  EXPECT_FALSE(path_exists(in_root("direct")));
  EXPECT_EQ(read_whole_file(outside + "\\keep.txt"), sample);
}

}  // namespace
