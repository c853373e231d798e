// Running out of memory is reported as such, never as damaged data: the LZMA window
// cannot grow under an address-space limit set in a child process.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "archive_test_support.h"
#include "command/sevenzip_runner.h"

namespace archiver_test {
namespace out_of_memory_test {

constexpr std::size_t payload_size = 64u << 20;
constexpr std::size_t headroom = 24u << 20;  // far below the 64 MiB window the data needs

std::size_t address_space_in_use() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::size_t(std::stoull(line.substr(7))) * 1024;
  return 0;
}

// In the child: extraction under an address-space limit; exits 0 for the right result.
[[noreturn]] void extract_with_little_memory(const std::string& command) {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = address_space_in_use() + headroom;
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
  const int result = sevenzip(command);
  std::fprintf(stderr, "result 0x%X\n", unsigned(result));
  std::_Exit(result == archiver::result_out_of_memory ? 0 : 1);
}

TEST(OutOfMemory, IsItsOwnResultNotADataError) {
  TempDir dir;
  write_file(dir / "src" / "zeros.bin", std::string(payload_size, '\0'));
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-m0=lzma:d=64m");
  fs::remove(dir / "src" / "zeros.bin");
  EXPECT_EXIT(extract_with_little_memory(caller_command('x', archive, dir / "out", "")), ::testing::ExitedWithCode(0),
              "result 0x800A");
}

}  // namespace
}  // namespace archiver_test
