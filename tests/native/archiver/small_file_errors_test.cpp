// Non-solid archives of small files, whose files are written behind the decoding: a
// file that fails costs only itself, is never left on disk, and the first failure in
// entry order is the one reported, whichever kind comes later.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "archive_test_support.h"
#include "command/sevenzip_runner.h"

namespace archiver_test {
namespace small_file_errors_test {

constexpr std::size_t file_count = 40;
constexpr std::size_t file_size = 3000;
constexpr std::size_t signature_header_size = 32;

std::string name_of(std::size_t i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%zu.bin", 100 + i);
  return name;
}

struct SmallFilesCase {
  const char* name;
  std::optional<std::size_t> damaged;          // a data byte of this file, in stream order
  std::optional<std::size_t> folder_in_place;  // a folder stands where this file goes
  int result;
};

const SmallFilesCase cases[] = {
    {"all_sound", std::nullopt, std::nullopt, archiver::result_ok},
    {"first_damaged", 0, std::nullopt, archiver::result_crc_mismatch},
    {"middle_damaged", 17, std::nullopt, archiver::result_crc_mismatch},
    {"last_damaged", file_count - 1, std::nullopt, archiver::result_crc_mismatch},
    {"folder_in_place", std::nullopt, 9, archiver::result_io_error},
    {"folder_in_place_before_damage", 30, 5, archiver::result_io_error},
    {"damage_before_folder_in_place", 5, 30, archiver::result_crc_mismatch},
};

class SmallFiles : public ::testing::TestWithParam<SmallFilesCase> {};

TEST_P(SmallFiles, CostOnlyTheFailedFileAndReportTheFirstFailure) {
  const SmallFilesCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> contents;
  for (std::size_t i = 0; i < file_count; ++i) {
    contents.push_back(random_bytes(file_size, std::uint32_t(31 + i)));
    write_file(dir / "src" / name_of(i), contents.back());
  }
  // Copy keeps each file's bytes at a known place: the files in name order, one folder each.
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-m0=copy -ms=off");
  std::string bytes = read_file(archive);
  ASSERT_EQ(contents[3], bytes.substr(signature_header_size + 3 * file_size, file_size)) << "files not in name order";
  if (c.damaged) bytes[signature_header_size + *c.damaged * file_size + file_size / 2] ^= 0x55;
  write_file(archive, bytes);
  const fs::path out = dir / "out";
  if (c.folder_in_place) fs::create_directories(out / name_of(*c.folder_in_place));

  EXPECT_EQ(c.result, sevenzip(caller_command('x', archive, out, "")));
  for (std::size_t i = 0; i < file_count; ++i) {
    const fs::path file = out / name_of(i);
    if (c.folder_in_place == i) {
      EXPECT_TRUE(fs::is_directory(file));
    } else if (c.damaged == i) {
      EXPECT_FALSE(fs::exists(file)) << name_of(i) << " failed its check but was left";
    } else {
      EXPECT_EQ(contents[i], read_file(file)) << name_of(i);
    }
  }
  for (const auto& e : fs::directory_iterator(out))
    EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << "temporary left: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(Archives, SmallFiles, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Written over older files: each is replaced only once its new data checked out.
TEST(SmallFilesOverOld, DamagedOneKeepsTheOldFile) {
  TempDir dir;
  std::vector<std::string> contents;
  for (std::size_t i = 0; i < file_count; ++i) {
    contents.push_back(random_bytes(file_size, std::uint32_t(71 + i)));
    write_file(dir / "src" / name_of(i), contents.back());
    write_file(dir / "out" / name_of(i), "old");
  }
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-m0=copy -ms=off");
  std::string bytes = read_file(archive);
  bytes[signature_header_size + 12 * file_size + 7] ^= 0x55;
  write_file(archive, bytes);
  EXPECT_EQ(archiver::result_crc_mismatch, sevenzip(caller_command('x', archive, dir / "out", "")));
  for (std::size_t i = 0; i < file_count; ++i)
    EXPECT_EQ(i == 12 ? std::string("old") : contents[i], read_file(dir / "out" / name_of(i))) << name_of(i);
}

}  // namespace
}  // namespace archiver_test
