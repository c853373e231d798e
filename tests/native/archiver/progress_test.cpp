// Progress callbacks: in order, one at least per file, every MiB, the end state with
// final counts, and a callback that returns 0 cancels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "archive_test_support.h"
#include "command/extracting_info.h"
#include "command/sevenzip_exports.h"
#include "core/text_codec.h"

namespace archiver_test {
namespace progress_test {

struct Call {
  unsigned state;
  std::uint32_t file_size;
  std::uint32_t written;
  std::string dest;
};

// The callback is a plain function with no context of its own, so what it records and when it
// cancels sit at namespace scope; SetUp resets both before each test.
std::vector<Call> calls;
std::size_t cancel_after = 0;  // 0: never

// One callback as recorded: its state, the record's total and written byte counts, and the
// destination name copied into a string at the time of the call.
int record_call(void*, unsigned, unsigned state, void* record) {
  const auto* info = static_cast<const archiver::ExtractingInfo*>(record);
  calls.push_back({state, info->file_size, info->written_size, std::string(info->dest_name)});
  // Nonzero goes on, zero cancels: with cancel_after 2, the first call returns 1 (1 < 2) and the
  // second returns 0 (2 is not < 2).
  return cancel_after == 0 || calls.size() < cancel_after;
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    cancel_after = 0;
    SevenZipSetOwnerWindowEx(nullptr, record_call);
  }
  // Unregistering keeps later tests from calling into record_call after this fixture is gone.
  void TearDown() override { SevenZipSetOwnerWindowEx(nullptr, nullptr); }
};

TEST_F(Progress, ReportsEveryFileInOrderAndEndsWithFullCounts) {
  TempDir dir;
  write_file(dir / "src" / "a.txt", "aaaa");
  write_file(dir / "src" / "big.bin", random_bytes(3 << 20, 7));
  write_file(dir / "src" / "z" / "empty", "");
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-ms=on");
  ASSERT_EQ(0, sevenzip(caller_command('x', archive, dir / "out", "")));

  ASSERT_GE(calls.size(), 5u);
  const Call& last = calls.back();
  EXPECT_EQ(archiver::state_end, last.state);
  // file_size is the total of the whole run, not of one file: 4 bytes of a.txt plus 3 << 20 =
  // 3145728 of big.bin plus 0 of the empty file gives 3145732.
  EXPECT_EQ(4u + (3u << 20), last.file_size);
  EXPECT_EQ(last.file_size, last.written);
  std::vector<std::string> started;
  // Every call but the last is a progress call carrying the same total, and the written count
  // never goes back.
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(archiver::state_progress, calls[i].state);
    EXPECT_EQ(last.file_size, calls[i].file_size);
    if (i > 0) {
      EXPECT_GE(calls[i].written, calls[i - 1].written);
    }
    // A name is added only when it differs from the one before, so a file reported in several
    // calls in a row counts once; a file reported again after another would appear twice and fail
    // the comparison below.
    if (started.empty() || started.back() != calls[i].dest) started.push_back(calls[i].dest);
  }
  std::sort(started.begin(), started.end());
  EXPECT_EQ((std::vector<std::string>{(dir / "out" / "a.txt").string(), (dir / "out" / "big.bin").string(),
                                      (dir / "out" / "z" / "empty").string()}),
            started);
  // 3 MiB in steps of at most 1 MiB.
  const auto big = std::count_if(calls.begin(), calls.end(), [&](const Call& c) {
    return c.state == archiver::state_progress && c.dest == (dir / "out" / "big.bin").string();
  });
  // 3 MiB with a report at least every MiB gives at least three progress calls naming big.bin.
  EXPECT_GE(big, 3);
}

TEST_F(Progress, ZeroFromTheCallbackCancelsTheRun) {
  TempDir dir;
  for (int i = 0; i < 5; ++i) {
    std::string name = std::to_string(i);
    name += ".bin";
    write_file(dir / "src" / name, random_bytes(1000, std::uint32_t(i)));
  }
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-ms=on");
  cancel_after = 2;
  EXPECT_NE(0, sevenzip(caller_command('x', archive, dir / "out", "")));
  // A cancelled run still ends with the end state as its last call.
  EXPECT_EQ(archiver::state_end, calls.back().state);
  std::size_t written = 0;
  // The bool adds 0 or 1, counting regular files; fewer than five shows the run stopped before the
  // last file was written.
  for (const auto& e : fs::recursive_directory_iterator(dir / "out")) written += e.is_regular_file();
  EXPECT_LT(written, 5u);
}

TEST_F(Progress, FailedRunStillEndsWithTheEndState) {
  TempDir dir;
  EXPECT_NE(0, sevenzip(caller_command('x', dir / "missing.7z", dir / "out", "")));
  // A run that cannot open its archive makes exactly one call, the end state.
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(archiver::state_end, calls[0].state);
}

// Names longer than the record's field are cut to whole GBK characters, whichever
// byte the cut would fall on.
TEST_F(Progress, LongDestinationNameIsCutOnACharacterBoundary) {
  // Pad 0 and 1 shift every two-byte GBK character by one byte, so the cut at the field size lands
  // on a first byte in one pass and on a second byte in the other.
  for (std::size_t pad = 0; pad < 2; ++pad) {
    calls.clear();
    TempDir dir;
    std::u16string name(pad, u'a');
    // Six levels of forty two-byte characters make more than 480 bytes of name alone.
    for (int level = 0; level < 6; ++level) name += std::u16string(40, u'\u4E2D') + u"/";
    name += u"\u6587\u4EF6.txt";
    write_file(dir / "t.7z", make_hand_archive({{name, "data", false, false, 0}}));
    ASSERT_EQ(0, sevenzip(caller_command('x', dir / "t.7z", dir / "out", "")));
    const std::string full =
        archiver::utf16_to_gbk(archiver::utf8_to_utf16(utf8_of(dir / "out")) + u"/" + name);
    ASSERT_GT(full.size(), archiver::info_name_size);
    ASSERT_FALSE(calls.empty());
    for (const Call& call : calls) {
      // At most info_name_size - 1 bytes, and one byte fewer when the last kept byte would start a
      // character.
      EXPECT_GE(call.dest.size(), archiver::info_name_size - 2) << "pad " << pad;
      EXPECT_LT(call.dest.size(), archiver::info_name_size) << "pad " << pad;
      // rfind with position 0 only matches at the start, so this tests that dest is a prefix of
      // the full name.
      EXPECT_EQ(0u, full.rfind(call.dest, 0)) << "pad " << pad << ": a prefix of the destination";
      // gbk_to_utf16 throws on bytes that are not GBK, so a lead byte left without its second byte
      // would fail here.
      EXPECT_NO_THROW(archiver::gbk_to_utf16(call.dest)) << "pad " << pad << ": whole characters only";
    }
  }
}

}  // namespace
}  // namespace archiver_test
