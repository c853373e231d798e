#include <windows.h>

#include <gtest/gtest.h>

#include "platform/library.h"
#include "scratch_directory.h"

namespace library_loader_test {

// The test library writes "<its path>.loaded" when it is attached.
class LibraryLoaderTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    library_ = read_whole_file(PLANTED_LIBRARY_PATH);
    ASSERT_FALSE(library_.empty()) << PLANTED_LIBRARY_PATH;
  }
  LibraryHandle load(const Text& path) { return load_verified_library(path, library_.data(), library_.size()); }
  Bytes library_;
};

TEST_F(LibraryLoaderTest, LoadsTheCheckedFileByItsFullPath) {
  const Text path = in_root("probe_full.dll");
  ASSERT_TRUE(write_whole_file(path, library_));
  const LibraryHandle library = load(path);
  EXPECT_NE(library, 0u);
  EXPECT_TRUE(path_exists(path + ".loaded"));
  // Unmapped again so the scratch folder can go.
  if (library != 0) FreeLibrary(reinterpret_cast<HMODULE>(library));
}

TEST_F(LibraryLoaderTest, RefusesAFileWithOtherBytes) {
  const Text path = in_root("probe_other.dll");
  Bytes changed = library_;
  changed.back() ^= 0x01;
  ASSERT_TRUE(write_whole_file(path, changed));
  EXPECT_EQ(load(path), 0u);
  EXPECT_FALSE(path_exists(path + ".loaded"));
}

// A relative name is resolved along the search path, which need not lead to the file
// whose bytes were checked.
TEST_F(LibraryLoaderTest, RefusesARelativePathEvenWhenTheBytesMatch) {
  ASSERT_TRUE(write_whole_file(in_root("probe_relative.dll"), library_));
  ASSERT_TRUE(SetCurrentDirectoryW(wide_root().c_str()));
  EXPECT_EQ(load("probe_relative.dll"), 0u);
  EXPECT_EQ(load(".\\probe_relative.dll"), 0u);
  EXPECT_FALSE(path_exists(in_root("probe_relative.dll.loaded")));
}

TEST(LibrarySearch, CanBeLimitedToSystem32) { EXPECT_TRUE(limit_library_search_to_system32()); }

}  // namespace
