// A write that fails names the file or folder it could not write, so that the setup
// program can tell its user which one: "<reason>: <path>", the path in GBK.
#include <gtest/gtest.h>

#include "archive_test_support.h"
#include "command/sevenzip_exports.h"
#include "command/sevenzip_runner.h"
#include "core/text_codec.h"

namespace archiver_test {
namespace failure_messages_test {

struct Outcome {
  int result;
  std::string message;  // GBK
};

Outcome run(const std::string& command_utf8) {
  const std::string gbk = archiver::utf16_to_gbk(archiver::utf8_to_utf16(command_utf8));
  char message[2048] = {};
  const int result = SevenZip(nullptr, gbk.c_str(), message, sizeof(message));
  return {result, message};
}

std::string gbk_of(const fs::path& path) { return archiver::utf16_to_gbk(archiver::utf8_to_utf16(utf8_of(path))); }

struct FailureCase {
  const char* name;
  const char* switches;  // solid or not: files written on the caller's thread or the writer's
  std::size_t file_size;
};

const FailureCase cases[] = {
    {"small_files_on_the_writer", "-m0=copy -ms=off", 100},
    {"large_file_in_a_solid_folder", "-m0=lzma2 -ms=on", 300000},
};

class FailedWrites : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedWrites, NameTheFileInTheWay) {
  const FailureCase& c = GetParam();
  TempDir dir;
  write_file(dir / "src" / "a.txt", random_bytes(c.file_size, 3));
  write_file(dir / "src" / "文档" / "说明.txt", random_bytes(c.file_size, 4));
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", c.switches);
  const fs::path out = dir / "输出";
  fs::create_directories(out / "文档" / "说明.txt");  // a folder where the file goes
  const Outcome outcome = run(caller_command('x', archive, out, ""));
  EXPECT_EQ(outcome.result, archiver::result_io_error);
  EXPECT_EQ(outcome.message, "a folder stands where a file goes: " + gbk_of(out / "文档" / "说明.txt"));
}

INSTANTIATE_TEST_SUITE_P(Archives, FailedWrites, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FailedWrites, NameTheTargetDirectoryOrTheFolder) {
  TempDir dir;
  write_file(dir / "src" / "子目录" / "x.txt", "x");
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "");
  // A target below a plain file cannot be made.
  write_file(dir / "plain", "p");
  const Outcome target = run(caller_command('x', archive, dir / "plain" / "目标", ""));
  EXPECT_EQ(target.result, archiver::result_io_error);
  EXPECT_EQ(target.message, "cannot create the target directory: " + gbk_of(dir / "plain" / "目标"));
  // A plain file where a folder of the archive goes.
  write_file(dir / "out" / "子目录", "in the way");
  const Outcome folder = run(caller_command('x', archive, dir / "out", ""));
  EXPECT_EQ(folder.result, archiver::result_io_error);
  EXPECT_EQ(folder.message, "a file stands where a folder goes: " + gbk_of(dir / "out" / "子目录"));
}

}  // namespace
}  // namespace archiver_test
