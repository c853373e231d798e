// An archive behind other bytes, as in the setup program: found by its signature and
// a valid start header, skipping signature bytes that come earlier.
#include <gtest/gtest.h>

#include "archive_test_support.h"
#include "core/random_access_file.h"
#include "core/text_codec.h"
#include "sevenzip/signature_search.h"

namespace archiver_test {
namespace embedded_archive_test {

const std::string header_constant("7z\xBC\xAF\x27\x1C\x00\x03", 8);

std::string installer_prefix(std::size_t size) {
  // Program bytes holding the 8-byte header constant, a bare signature, and a
  // signature followed by a plausible-looking header with a wrong CRC.
  std::string p = random_bytes(size / 2, 11) + header_constant + random_bytes(64, 12) +
                  header_constant.substr(0, 6) + std::string(26, '\0') + random_bytes(size / 2, 13);
  p += std::string("\0VUQ-mark=7zipdataA\x01", 20);
  return p;
}

struct PrefixCase {
  const char* name;
  std::size_t prefix_size;
};

const PrefixCase prefixes[] = {{"small", 1000}, {"across_scan_chunks", (1u << 20) - 30}, {"large", 5u << 20}};

class EmbeddedArchive : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(EmbeddedArchive, IsFoundBehindThePrefix) {
  TempDir dir;
  make_mixed_tree(dir / "source");
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", "-ms=on");
  const std::string prefix = installer_prefix(GetParam().prefix_size);
  write_file(dir / "setup.exe", prefix + read_file(archive) + std::string("VUQ-mark=7zipdataB\x01", 19));
  ASSERT_EQ(0, run_shell("7zz x -bso0 -bsp0 -o" + quoted(dir / "ref") + " " + quoted(archive)));
  ASSERT_EQ(0, sevenzip(caller_command('x', dir / "setup.exe", dir / "out", "")));
  EXPECT_EQ(describe_tree(dir / "ref"), describe_tree(dir / "out"));

  const auto file = archiver::open_random_access_file(archiver::utf8_to_utf16((dir / "setup.exe").string()));
  const auto found = archiver::find_signature_header(*file);
  ASSERT_TRUE(found);
  EXPECT_EQ(prefix.size(), found->archive_offset);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, EmbeddedArchive, ::testing::ValuesIn(prefixes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace archiver_test
