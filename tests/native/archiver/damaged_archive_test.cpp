// Wrong passwords and damaged archives: a non-zero result, and no file under its
// final name with contents other than the original's.
#include <gtest/gtest.h>

#include "archive_test_support.h"

namespace archiver_test {
namespace damaged_archive_test {

// Every file that exists under its final name must equal the source's.
void expect_only_correct_files(const fs::path& source, const fs::path& out) {
  // No output folder at all counts as passing.
  if (!fs::exists(out)) return;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), out);
    // A file missing from the source fails as well as one with wrong contents.
    ASSERT_TRUE(fs::exists(source / rel)) << "unexpected file " << rel;
    EXPECT_EQ(read_file(source / rel), read_file(e.path())) << "wrong contents in " << rel;
  }
}

struct PasswordCase {
  const char* name;
  const char* switches;
  const char* given;
};

const PasswordCase password_cases[] = {
    {"wrong", "-pRight", "Wrong"},
    {"missing", "-pRight", ""},
    {"wrong_encrypted_header", "-pRight -mhe=on", "Wrong"},
    {"missing_encrypted_header", "-pRight -mhe=on", ""},
};

class WrongPassword : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(WrongPassword, FailsAndWritesNoWrongFile) {
  TempDir dir;
  make_mixed_tree(dir / "source");
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", GetParam().switches);
  // Only the return code and the files left behind are checked, not the message.
  EXPECT_NE(0, sevenzip(caller_command('x', archive, dir / "out", GetParam().given)));
  expect_only_correct_files(dir / "source", dir / "out");
}

INSTANTIATE_TEST_SUITE_P(Passwords, WrongPassword, ::testing::ValuesIn(password_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
  const char* name;
  const char* switches;
  bool truncate;    // else flip a byte
  double position;  // fraction of the archive size
  int offset;       // added to the position; negative from the end when position is 1
};

// Positions are fractions of the size plus offsets: truncated_to_signature cuts to 6 bytes, flips
// at 9 and 21 hit the fields the names give, and 1.0 with -1 drops only the last byte.
const DamageCase damage_cases[] = {
    {"truncated_to_signature", "-ms=on", true, 0.0, 6},
    {"truncated_half", "-ms=on", true, 0.5, 0},
    {"truncated_last_byte", "-ms=on", true, 1.0, -1},
    {"truncated_non_solid", "-ms=off", true, 0.7, 0},
    {"flip_start_header_crc", "-ms=on", false, 0.0, 9},
    {"flip_next_header_size", "-ms=on", false, 0.0, 21},
    {"flip_packed_data_start", "-ms=on", false, 0.0, 40},
    {"flip_packed_data_middle", "-ms=on", false, 0.5, 0},
    {"flip_packed_copy", "-m0=copy -ms=on", false, 0.3, 0},
    {"flip_header_end", "-ms=on", false, 1.0, -3},
    {"flip_plain_header", "-mhc=off -m0=copy", false, 1.0, -20},
};

class DamagedArchive : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedArchive, FailsAndLeavesNoHalfWrittenFile) {
  const DamageCase& c = GetParam();
  TempDir dir;
  make_mixed_tree(dir / "source");
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", c.switches);
  std::string bytes = read_file(archive);
  // Example: for a 10000-byte archive, 0.5 with offset 0 gives 5000; 1.0 with -3 adds a wrapped
  // size_t of -3 to 10000, which comes out as 9997.
  std::size_t at = std::size_t(double(bytes.size()) * c.position) + std::size_t(std::ptrdiff_t(c.offset));
  // Clamped so a flip stays inside the file; truncating to size - 1 removes just the last byte.
  at = std::min(at, bytes.size() - 1);
  if (c.truncate) bytes.resize(at);
  else bytes[at] = char(bytes[at] ^ 0x55);
  write_file(archive, bytes);
  EXPECT_NE(0, sevenzip(caller_command('x', archive, dir / "out", "")));
  expect_only_correct_files(dir / "source", dir / "out");
  if (fs::exists(dir / "out")) {
    for (const auto& e : fs::recursive_directory_iterator(dir / "out")) {
      // A name containing .tmp is taken as a temporary file left behind by a failed extraction.
      EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << "temporary left: " << e.path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedArchive, ::testing::ValuesIn(damage_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedArchive, MissingArchiveAndNonArchiveFail) {
  TempDir dir;
  // Both a path that does not exist and a file of random bytes must fail.
  EXPECT_NE(0, sevenzip(caller_command('x', dir / "none.7z", dir / "out", "")));
  write_file(dir / "plain.bin", random_bytes(100000, 9));
  EXPECT_NE(0, sevenzip(caller_command('x', dir / "plain.bin", dir / "out", "")));
}

}  // namespace
}  // namespace archiver_test
