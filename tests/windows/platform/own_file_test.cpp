/*
 * Exercises the file helpers on a 20-byte file holding the letters 'A' to 'T' under a GBK-spelled
 * name. open_file_wide takes an access code and a share code, where the cases below use 1 for
 * read, 2 for write and 3 for both; leaving both out gives read and write with no sharing, and a
 * code out of range ends the process. The returned FileHandle feeds read_file_bytes,
 * move_file_pointer, get_file_size and close_file_handle, which all work from the handle's current
 * position. read_file_head and insert_file_head take a path and open the file themselves.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/exit_codes.h"
#include "platform/own_file.h"
#include "scratch_directory.h"

namespace own_file_test {

using Code = std::optional<int>;

// Every test starts from a fresh file whose content_ is the 20 bytes 'A' to 'T'; its name is GBK
// text, so the opens here have to convert it.
class OwnFileTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    path_ = in_root(gbk_file_word + ".bin");
    for (int i = 0; i < 20; ++i) content_.push_back(static_cast<std::uint8_t>('A' + i));
    ASSERT_TRUE(write_whole_file(path_, content_));
  }

  // Gives 0 when nothing is read, which no content byte equals, so a read past the end fails any
  // expectation of a letter.
  std::uint8_t next_byte(const FileHandle& handle) {
    const Bytes one = read_file_bytes(handle, 1);
    return one.size() == 1 ? one[0] : 0;
  }

  Text path_;
  Bytes content_;
};

TEST_F(OwnFileTest, EveryValidCodeOpensAnExistingFileOnly) {
  for (Code code : {Code(1), Code(2), Code(3), Code()}) {
    // The left-out code shows as 0 in the trace.
    SCOPED_TRACE(code ? *code : 0);
    FileHandle handle = open_file_wide(path_, code, code);
    EXPECT_TRUE(handle.is_valid());
    // Opening a missing file fails for every code and, as checked below, never creates it.
    EXPECT_FALSE(open_file_wide(in_root("absent.bin"), code, code).is_valid());
  }
  EXPECT_FALSE(path_exists(in_root("absent.bin")));
}

struct SharingCase {
  Code first_access, first_share, second_access, second_share;
  bool second_opens;
};

class SharingTest : public OwnFileTest, public ::testing::WithParamInterface<SharingCase> {};

// The first handle stays open while the second is tried, so its share code decides whether the
// second open succeeds.
TEST_P(SharingTest, SecondOpenFollowsTheFirstOnesSharing) {
  const SharingCase c = GetParam();
  FileHandle first = open_file_wide(path_, c.first_access, c.first_share);
  ASSERT_TRUE(first.is_valid());
  FileHandle second = open_file_wide(path_, c.second_access, c.second_share);
  EXPECT_EQ(second.is_valid(), c.second_opens);
}

INSTANTIATE_TEST_SUITE_P(Codes, SharingTest, ::testing::Values(
    SharingCase{1, 1, 1, 1, true},    // readers that share reading
    SharingCase{1, 1, 3, 3, false},   // a writer is not allowed by share read
    SharingCase{3, 3, 3, 3, true},    // both ways shared
    SharingCase{3, 3, 1, 1, false},   // the new reader would not share the old writer's access
    SharingCase{2, 2, 2, 3, true},    // writers that share writing
    SharingCase{2, 2, 1, 3, false},   // a reader is not allowed by share write
    SharingCase{{}, {}, 1, 3, false}, // left out: no sharing at all
    SharingCase{1, 3, {}, {}, false}  // left out: the second open shares nothing with the first
));

// All three handles share 3, so they coexist; only the access code decides what each may do.
TEST_F(OwnFileTest, AccessFollowsTheCode) {
  FileHandle reader = open_file_wide(path_, 1, 3);
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(reinterpret_cast<HANDLE>(reader.raw()), "x", 1, &written, nullptr));
  FileHandle writer = open_file_wide(path_, 2, 3);
  EXPECT_TRUE(read_file_bytes(writer, 1).empty());
  FileHandle both = open_file_wide(path_, 3, 3);
  EXPECT_EQ(read_file_bytes(both, 2), (Bytes{'A', 'B'}));
  EXPECT_TRUE(WriteFile(reinterpret_cast<HANDLE>(both.raw()), "x", 1, &written, nullptr));
}

// Both codes left out give full access: a count of 0 reads all 20 bytes, and writing succeeds.
TEST_F(OwnFileTest, LeftOutCodesReadAndWrite) {
  FileHandle handle = open_file_wide(path_);
  ASSERT_TRUE(handle.is_valid());
  EXPECT_EQ(read_file_bytes(handle, 0), content_);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(reinterpret_cast<HANDLE>(handle.raw()), "x", 1, &written, nullptr));
}

using OwnFileDeathTest = OwnFileTest;

// Runtime error 9, told with its number; the process ends as a fault of the program.
TEST_F(OwnFileDeathTest, AnInvalidCodeEndsTheProgramWithRuntimeError9) {
  // Access code 4 and share code 0 are both outside the accepted codes, and each ends the process
  // with exit_internal_fault and output containing "9".
  EXPECT_EXIT(open_file_wide(path_, 4, 1), ::testing::ExitedWithCode(exit_internal_fault), "9");
  EXPECT_EXIT(open_file_wide(path_, 1, 0), ::testing::ExitedWithCode(exit_internal_fault), "9");
}

TEST_F(OwnFileTest, SizeOfAnOpenFile) {
  FileHandle handle = open_file_wide(path_, 1, 3);
  EXPECT_EQ(get_file_size(handle), 20);
  // A default-made handle reports size 0 rather than failing.
  EXPECT_EQ(get_file_size(FileHandle()), 0);
}

// bytes_middle counts from 1: moving to offset 15 from the start leaves bytes 16 to 20 ('P' to
// 'T'), which a count of -1 reads; after that the position is at the end.
TEST_F(OwnFileTest, CountZeroOrLessReadsTheRestOfTheFile) {
  FileHandle handle = open_file_wide(path_, 1, 3);
  EXPECT_EQ(read_file_bytes(handle, 0), content_);
  move_file_pointer(handle, 0, 15);
  EXPECT_EQ(read_file_bytes(handle, -1), bytes_middle(content_, 16, 5));
  EXPECT_TRUE(read_file_bytes(handle, 0).empty());  // at the end
}

// Reads continue from where the last one stopped: bytes 1–5, then 6–8, then a count of 1000 gets
// only the 12 bytes 9–20 that remain.
TEST_F(OwnFileTest, CountsReadFromTheCurrentPosition) {
  FileHandle handle = open_file_wide(path_, 1, 3);
  EXPECT_EQ(read_file_bytes(handle, 5), bytes_middle(content_, 1, 5));
  EXPECT_EQ(read_file_bytes(handle, 3), bytes_middle(content_, 6, 3));
  EXPECT_EQ(read_file_bytes(handle, 1000), bytes_middle(content_, 9, 12));  // fewer at the end
}

// 2147483648 is one above the largest 32-bit signed count, so it is refused without moving the
// position, while 2147483647 is accepted and reads the whole file.
TEST_F(OwnFileTest, CountAboveTheLargestReadGivesNothingAndReadsNothing) {
  FileHandle handle = open_file_wide(path_, 1, 3);
  EXPECT_TRUE(read_file_bytes(handle, 2147483648LL).empty());
  EXPECT_EQ(read_file_bytes(handle, 0), content_);  // the position did not move
  move_file_pointer(handle, 0, 0);
  EXPECT_EQ(read_file_bytes(handle, 2147483647LL), content_);
}

TEST_F(OwnFileTest, ReadingAnInvalidHandleGivesNothing) {
  EXPECT_TRUE(read_file_bytes(FileHandle(), 0).empty());
  EXPECT_TRUE(read_file_bytes(open_file_wide(in_root("absent"), 1, 1), 4).empty());
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end.
struct MoveCase {
  int origin;
  std::int64_t distance;
  std::uint8_t expected;  // the byte read next
};

class MoveFilePointerTest : public OwnFileTest, public ::testing::WithParamInterface<MoveCase> {};

// After reading 5 bytes the position is 5, so a move from the current position lands on 5 plus the
// distance.
TEST_P(MoveFilePointerTest, MovesFromTheOrigin) {
  FileHandle handle = open_file_wide(path_, 1, 3);
  ASSERT_EQ(read_file_bytes(handle, 5).size(), 5u);  // start away from the file's start
  move_file_pointer(handle, GetParam().origin, GetParam().distance);
  EXPECT_EQ(next_byte(handle), GetParam().expected);
}

// Traced from position 5: {1,3} lands on 8, the ninth byte 'I'; {1,-5} on 0, 'A'; {2,-2} on 18,
// 'S'; {0,3} and the unknown origin 7 both on 3, 'D'; {-1,0} on 0, 'A'.
INSTANTIATE_TEST_SUITE_P(Origins, MoveFilePointerTest, ::testing::Values(
    MoveCase{0, 3, 'D'},
    MoveCase{1, 3, 'I'},
    MoveCase{1, -5, 'A'},
    MoveCase{2, -2, 'S'},
    MoveCase{7, 3, 'D'},   // an unknown origin counts as the start
    MoveCase{-1, 0, 'A'}
));

// Had the distance been cut to 32 bits, 2^32+3 would become 3 and the first read would give 'D'
// instead of nothing; moving back 2^32 from 2^32+3 lands on 3, 'D'.
TEST_F(OwnFileTest, DistancesUseAll64Bits) {
  FileHandle handle = open_file_wide(path_, 1, 3);
  const std::int64_t beyond_4_gib = (std::int64_t{1} << 32) + 3;
  move_file_pointer(handle, 0, beyond_4_gib);
  EXPECT_TRUE(read_file_bytes(handle, 1).empty());  // past the end
  move_file_pointer(handle, 1, -(std::int64_t{1} << 32));
  EXPECT_EQ(next_byte(handle), 'D');
}

// The first close returns nonzero and leaves the handle invalid; a second close returns 0. Only
// once it is closed does an exclusive open succeed again.
TEST_F(OwnFileTest, ClosingReleasesTheFileOnce) {
  FileHandle handle = open_file_wide(path_);  // no sharing: blocks every other open
  ASSERT_FALSE(open_file_wide(path_, 1, 3).is_valid());
  EXPECT_NE(close_file_handle(handle), 0);
  EXPECT_FALSE(handle.is_valid());
  EXPECT_EQ(close_file_handle(handle), 0);
  EXPECT_TRUE(open_file_wide(path_).is_valid());
}

// The moved-from handle goes invalid, so only the moved one owns the file and closes it at the end
// of the block; the exclusive open after the block then succeeds.
TEST_F(OwnFileTest, AHandleClosesWhenItsOwnerEnds) {
  {
    FileHandle handle = open_file_wide(path_);
    ASSERT_TRUE(handle.is_valid());
    FileHandle moved = std::move(handle);
    EXPECT_FALSE(handle.is_valid());
    EXPECT_TRUE(moved.is_valid());
  }
  EXPECT_TRUE(open_file_wide(path_).is_valid());
}

// The result is UTF-16 little-endian with a two-byte terminator: "ab" gives 61 00 62 00 00 00, and
// empty text gives only the terminator.
TEST(ConvertGbkToUtf16, GivesUtf16WithItsTerminator) {
  EXPECT_EQ(convert_gbk_to_utf16("ab"), (Bytes{'a', 0, 'b', 0, 0, 0}));
  EXPECT_EQ(convert_gbk_to_utf16(""), (Bytes{0, 0}));
  // 中文: U+4E2D U+6587
  EXPECT_EQ(convert_gbk_to_utf16("\xd6\xd0\xce\xc4"), (Bytes{0x2d, 0x4e, 0x87, 0x65, 0, 0}));
}

// A count above the file size gives the whole file, while a count of 0 or a missing file gives
// nothing.
TEST_F(OwnFileTest, HeadIsTheFirstBytes) {
  EXPECT_EQ(read_file_head(path_, 8), bytes_middle(content_, 1, 8));
  EXPECT_EQ(read_file_head(path_, 100), content_);
  EXPECT_TRUE(read_file_head(path_, 0).empty());
  EXPECT_TRUE(read_file_head(in_root("absent"), 8).empty());
}

// The writer shares read and write, so the head is still read while that handle stays open.
TEST_F(OwnFileTest, HeadIsReadWhileAnotherHandleSharesTheFile) {
  FileHandle writer = open_file_wide(path_, 3, 3);
  ASSERT_TRUE(writer.is_valid());
  EXPECT_EQ(read_file_head(path_, 2), (Bytes{'A', 'B'}));
}

// The eight header bytes go in front, and the three old bytes follow unchanged.
TEST_F(OwnFileTest, InsertedHeadMovesTheOldContentBack) {
  const Bytes header = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C, 0x00, 0x03};
  ASSERT_TRUE(write_whole_file(path_, {1, 2, 3}));
  EXPECT_TRUE(insert_file_head(path_, header));
  EXPECT_EQ(read_whole_file(path_), (Bytes{0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C, 0x00, 0x03, 1, 2, 3}));
}

TEST_F(OwnFileTest, InsertIntoAFileLargerThanOneMovePiece) {
  // The byte pattern varies with position, so a block copied to the wrong offset would not compare
  // equal.
  Bytes big(3 * 1024 * 1024 + 17);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  ASSERT_TRUE(write_whole_file(path_, big));
  const Bytes head = {'h', 'e', 'a', 'd', '!'};
  ASSERT_TRUE(insert_file_head(path_, head));
  EXPECT_EQ(read_whole_file(path_), concat_bytes({&head, &big}));
}

// An empty file takes the head, and an empty head leaves the file as it was. A missing file is
// reported as failure and is not created.
TEST_F(OwnFileTest, InsertIntoEmptyAndMissingFiles) {
  ASSERT_TRUE(write_whole_file(path_, {}));
  EXPECT_TRUE(insert_file_head(path_, {'x', 'y'}));
  EXPECT_EQ(read_whole_file(path_), (Bytes{'x', 'y'}));
  EXPECT_TRUE(insert_file_head(path_, {}));
  EXPECT_EQ(read_whole_file(path_), (Bytes{'x', 'y'}));
  EXPECT_FALSE(insert_file_head(in_root("absent"), {'x'}));
  EXPECT_FALSE(path_exists(in_root("absent")));
}

// While another handle holds the file without sharing, the insert fails; after that handle closes,
// the original 20 bytes are still there.
TEST_F(OwnFileTest, InsertFailsOnAFileHeldWithoutSharing) {
  FileHandle exclusive = open_file_wide(path_);
  ASSERT_TRUE(exclusive.is_valid());
  EXPECT_FALSE(insert_file_head(path_, {'x'}));
  EXPECT_NE(close_file_handle(exclusive), 0);
  EXPECT_EQ(read_whole_file(path_), content_);
}

}  // namespace
