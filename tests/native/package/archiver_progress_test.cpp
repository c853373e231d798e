/*
 * Drives handle_archiver_progress with hand-built extracting-info records and checks what reaches
 * the progress handler held in archiver_call_state. Each record carries the current file's size,
 * the bytes written and the destination name at the header's offsets. The callback reports that
 * name with written times 100 over size, and answers 1 to continue or 0 once a stop has been
 * requested during a run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "package/archiver_progress.h"
#include "package/package_state.h"
#include "support/fresh_state.h"

namespace archiver_progress_test {

// One call of the progress handler, as recorded.
struct Report {
  Text name;
  std::int32_t percent;
};

class ArchiverProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every report is appended to reports, so each test can count the calls and inspect their
    // names and percents.
    archiver_call_state().progress_handler = [this](const Text& name, std::int32_t percent) {
      reports.push_back({name, percent});
    };
  }
  FreshState<PackageState> package;

  // Builds a 1200-byte record with only the size, written count and destination set. The bytes
  // from offset 8 hold a name the callback must not report, and the zero fill ends the destination
  // string.
  static std::array<std::uint8_t, 1200> record(std::uint32_t file_size, std::uint32_t written, const Text& dest) {
    std::array<std::uint8_t, 1200> bytes{};
    std::memcpy(bytes.data() + extracting_info_file_size_offset, &file_size, 4);
    std::memcpy(bytes.data() + extracting_info_written_size_offset, &written, 4);
    std::memcpy(bytes.data() + 8, "source-name-not-read", 20);
    std::memcpy(bytes.data() + extracting_info_dest_name_offset, dest.data(), dest.size());
    return bytes;
  }

  std::vector<Report> reports;
};

struct PercentCase {
  std::uint32_t file_size, written;
  std::int32_t percent;
};

TEST_F(ArchiverProgress, PercentIsWrittenOverSizeTruncated) {
  // Both counts are read as unsigned 32-bit values and the quotient is truncated. A zero size
  // gives 0, the result is not clamped to 100, and anything above the int32 maximum saturates. For
  // example, 0x7FFFFFFF of 0xFFFFFFFF is about 49.99, giving 49.
  const PercentCase cases[] = {
      {0, 0, 0},     {0, 5, 0},          {200, 200, 100},
      {3, 1, 33},    {3, 2, 66},         {0xFFFFFFFFu, 0x7FFFFFFFu, 49},  // counts are unsigned
      {100, 150, 150},  // not clamped to 100
      {1, 0xFFFFFFFFu, 2147483647},    // 429,496,729,500%: beyond int32, its largest value
      {199, 0xFFFFFFFFu, 2147483647},  // 2,158,275,022%
      {200, 0xFFFFFFFFu, 2147483647},  // 2,147,483,647.5%: just inside
      {201, 0xFFFFFFFFu, 2136799649},
  };
  for (const PercentCase& c : cases) {
    reports.clear();
    auto bytes = record(c.file_size, c.written, "C:\\P\\a.txt");
    // State 1 is not archiver_state_end, so the record's file is reported, and the callback
    // answers 1 to continue.
    EXPECT_EQ(handle_archiver_progress(0, 0, 1, bytes.data()), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].percent, c.percent) << c.file_size << " " << c.written;
    EXPECT_EQ(reports[0].name, "C:\\P\\a.txt");
  }
}

TEST(ArchiverPercent, ConversionStaysInsideTheInt32Range) {
  // Truncates toward zero and clamps to int32. Values at or past 2^31, and NaN, give the maximum;
  // -0.5 gives 0; very large negative values give the minimum.
  EXPECT_EQ(percent_to_int32(99.99), 99);
  EXPECT_EQ(percent_to_int32(2147483647.0), 2147483647);
  EXPECT_EQ(percent_to_int32(2147483647.9), 2147483647);
  EXPECT_EQ(percent_to_int32(2147483648.0), 2147483647);
  EXPECT_EQ(percent_to_int32(1e300), 2147483647);
  EXPECT_EQ(percent_to_int32(-0.5), 0);
  EXPECT_EQ(percent_to_int32(-1e300), -2147483647 - 1);
  EXPECT_EQ(percent_to_int32(std::numeric_limits<double>::quiet_NaN()), 2147483647);
}

TEST_F(ArchiverProgress, EndStateGivesEmptyNameAndHundred) {
  auto bytes = record(10, 3, "C:\\P\\a.txt");
  // At the end state the handler gets an empty name and 100, whatever the record's counts say (3
  // of 10 here).
  EXPECT_EQ(handle_archiver_progress(0, 0, archiver_state_end, bytes.data()), 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].name, "");
  EXPECT_EQ(reports[0].percent, 100);
}

TEST_F(ArchiverProgress, DestinationNameStopsAtItsCapacity) {
  auto bytes = record(1, 1, "");
  // With no terminator in reach, the name is cut at extracting_info_name_capacity bytes.
  std::memset(bytes.data() + extracting_info_dest_name_offset, 'n', 600);  // no NUL within 513 bytes
  handle_archiver_progress(0, 0, 1, bytes.data());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].name, Text(extracting_info_name_capacity, 'n'));
}

TEST_F(ArchiverProgress, WithoutHandlerNothingIsReported) {
  // Without a handler the callback still answers 1, even with a null record at the end state.
  archiver_call_state().progress_handler = nullptr;
  auto bytes = record(10, 3, "x");
  EXPECT_EQ(handle_archiver_progress(0, 0, 1, bytes.data()), 1);
  EXPECT_EQ(handle_archiver_progress(0, 0, archiver_state_end, nullptr), 1);
  EXPECT_TRUE(reports.empty());
}

// A stop asked during a run: every further callback answers 0, and the handler still
// hears of each report, since each names a file that may stand on disk.
TEST_F(ArchiverProgress, StopDuringARunAnswersZeroAndStillReports) {
  ArchiverCallState& state = archiver_call_state();
  // request_archiver_stop fails and sets nothing unless running is set; after it succeeds, both
  // ordinary and end callbacks answer 0 yet still reach the handler.
  EXPECT_FALSE(request_archiver_stop()) << "no run in progress";
  EXPECT_FALSE(state.stop_requested);
  state.running = true;
  auto bytes = record(10, 3, "C:\\P\\a.txt");
  EXPECT_EQ(handle_archiver_progress(0, 0, 1, bytes.data()), 1);
  EXPECT_TRUE(request_archiver_stop());
  EXPECT_EQ(handle_archiver_progress(0, 0, 1, bytes.data()), 0);
  EXPECT_EQ(handle_archiver_progress(0, 0, archiver_state_end, bytes.data()), 0);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[1].name, "C:\\P\\a.txt");
  EXPECT_EQ(reports[2].percent, 100);
}

TEST(ArchiverCounts, DwordReadAsUnsigned) {
  // A DWORD of all ones reads as 4294967295, not as -1.
  EXPECT_EQ(read_unsigned_dword(0xFFFFFFFFu), 4294967295LL);
  EXPECT_EQ(read_unsigned_dword(0), 0);
}

}  // namespace
