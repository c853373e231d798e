/*
 * Checks the archive header helpers on files in a scratch folder. restore_archive_header puts the
 * header bytes in front of a file that lacks them, so 1, 2, 3 becomes the eight header bytes then
 * 1, 2, 3. A file that already starts with the header is left unchanged. has_archive_header is
 * false for a seven-byte file and for a missing one, and restoring a missing file creates nothing.
 */
#include <gtest/gtest.h>

#include "package/archive_header.h"
#include "platform/files.h"
#include "test_files.h"

namespace archive_header_test {

class ArchiveHeader : public ScratchFolder {};

const Bytes header(archive_header_bytes.begin(), archive_header_bytes.end());

TEST_F(ArchiveHeader, IsPutInFrontOfAStoredArchive) {
  const Text file = path(to_text(utf8_to_gbk("配置.7z")));
  ASSERT_TRUE(write_whole_file(file, Bytes{1, 2, 3}));
  EXPECT_FALSE(has_archive_header(file));
  restore_archive_header(file);
  EXPECT_EQ(read_whole_file(file), (Bytes{0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C, 0x00, 0x03, 1, 2, 3}));
  EXPECT_TRUE(has_archive_header(file));
}

TEST_F(ArchiveHeader, FileThatHasItStaysUnchanged) {
  const Text file = path("whole.7z");
  const Bytes tail{9, 9};
  const Bytes content = concat_bytes({&header, &tail});
  ASSERT_TRUE(write_whole_file(file, content));
  restore_archive_header(file);
  EXPECT_EQ(read_whole_file(file), content);
}

TEST_F(ArchiveHeader, ShortOrMissingFiles) {
  const Text short_file = path("short.7z");
  ASSERT_TRUE(write_whole_file(short_file, Bytes(header.begin(), header.begin() + 7)));
  EXPECT_FALSE(has_archive_header(short_file));

  const Text missing = path("missing.7z");
  EXPECT_FALSE(has_archive_header(missing));
  restore_archive_header(missing);
  EXPECT_FALSE(path_exists(missing));
}

}  // namespace
