// A file that fails its CRC inside a solid folder costs only that file, an encrypted
// folder reports "wrong password" only when none of its files checks out, and a folder
// of an unknown method is refused before anything is written.
#include <gtest/gtest.h>

#include <cstring>

#include "archive_test_support.h"
#include "command/sevenzip_runner.h"
#include "core/crc32.h"

namespace archiver_test {
namespace folder_errors_test {

constexpr std::size_t file_size = 100000;
constexpr std::size_t signature_header_size = 32;
const char* const names[] = {"a.txt", "b.txt", "c.txt"};

std::uint32_t crc_of(const std::string& s) {
  return archiver::crc32_of(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

std::uint64_t u64_at(const std::string& s, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | std::uint8_t(s[at + std::size_t(i)]);
  return v;
}

void put_u32_at(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char(v >> (8 * i));
}

std::size_t plain_header_at(const std::string& archive) {
  return signature_header_size + std::size_t(u64_at(archive, 12));
}

// The CRCs of the plain header and of the start header, after an edit of the header.
void seal_plain_header(std::string& archive) {
  const std::size_t header_at = plain_header_at(archive);
  const std::size_t header_size = std::size_t(u64_at(archive, 20));
  put_u32_at(archive, 28, crc_of(archive.substr(header_at, header_size)));
  put_u32_at(archive, 8, crc_of(archive.substr(12, 20)));
}

// Changes the CRC that the plain header stores for one file, and seals the header
// again: the data and its stream stay intact, only that file fails its check.
void change_stored_crc(std::string& archive, const std::string& contents) {
  const std::size_t header_at = plain_header_at(archive);
  const std::size_t header_size = std::size_t(u64_at(archive, 20));
  ASSERT_EQ(header_at + header_size, archive.size()) << "the header is not plain at the end";
  std::string digest(4, '\0');
  put_u32_at(digest, 0, crc_of(contents));
  const std::size_t at = archive.find(digest, header_at);
  ASSERT_NE(std::string::npos, at) << "the file's CRC is not in the header";
  ASSERT_EQ(std::string::npos, archive.find(digest, at + 1)) << "the file's CRC is in the header twice";
  archive[at] = char(archive[at] ^ 0x01);
  seal_plain_header(archive);
}

enum class Damage { stored_crc, data_byte_of_second_file, none };

// Random contents make LZMA2 store its chunks: a damaged data byte then spoils only
// the file it belongs to, while the stream goes on decoding.
struct FolderCase {
  const char* name;
  const char* switches;
  bool random_contents;
  const char* password;
  Damage damage;
  int result;
  std::size_t intact_files;  // of the three, extracted with their right contents
};

const FolderCase cases[] = {
    {"lzma_stored_crc", "-ms=on -mhc=off", false, "", Damage::stored_crc, archiver::result_crc_mismatch, 2},
    {"lzma2_damaged_data", "-ms=on -m0=lzma2", true, "", Damage::data_byte_of_second_file,
     archiver::result_crc_mismatch, 2},
    {"aes_lzma_stored_crc", "-ms=on -mhc=off -mhe=off -pRight", false, "Right", Damage::stored_crc,
     archiver::result_crc_mismatch, 2},
    {"aes_lzma2_damaged_data", "-ms=on -m0=lzma2 -mhe=off -pRight", true, "Right", Damage::data_byte_of_second_file,
     archiver::result_crc_mismatch, 2},
    {"aes_lzma_wrong_key", "-ms=on -mhc=off -mhe=off -pRight", false, "Wrong", Damage::none,
     archiver::result_wrong_password, 0},
    {"aes_lzma2_wrong_key", "-ms=on -m0=lzma2 -mhe=off -pRight", true, "Wrong", Damage::none,
     archiver::result_wrong_password, 0},
    // Copy is never solid: the damaged file is alone in its folder, so nothing vouches
    // for the key there, while the other two folders extract.
    {"aes_copy_damaged_data", "-m0=copy -mhe=off -pRight", true, "Right", Damage::data_byte_of_second_file,
     archiver::result_wrong_password, 2},
};

class SolidFolderError : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SolidFolderError, CostsOnlyTheDamagedFile) {
  const FolderCase& c = GetParam();
  TempDir dir;
  std::string contents[3];
  for (int i = 0; i < 3; ++i) {
    contents[i] = c.random_contents ? random_bytes(file_size, std::uint32_t(11 + i))
                                    : text_bytes(file_size, std::uint32_t(11 + i));
    write_file(dir / "src" / names[i], contents[i]);
  }
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", c.switches);
  std::string bytes = read_file(archive);
  if (c.damage == Damage::stored_crc) change_stored_crc(bytes, contents[1]);
  // Equal sizes, stored: the middle of the second file in stream order, whichever it is.
  if (c.damage == Damage::data_byte_of_second_file) bytes[signature_header_size + file_size * 3 / 2] ^= 0x55;
  if (HasFatalFailure()) return;
  write_file(archive, bytes);

  EXPECT_EQ(c.result, sevenzip(caller_command('x', archive, dir / "out", c.password)));
  std::size_t intact = 0;
  for (int i = 0; i < 3; ++i) {
    const fs::path out = dir / "out" / names[i];
    if (!fs::exists(out)) continue;
    EXPECT_EQ(contents[i], read_file(out)) << names[i] << " was written with wrong contents";
    ++intact;
  }
  EXPECT_EQ(c.intact_files, intact);
  if (c.damage == Damage::stored_crc) {
    EXPECT_FALSE(fs::exists(dir / "out" / names[1]));
  }
  if (fs::exists(dir / "out")) {
    for (const auto& e : fs::directory_iterator(dir / "out"))
      EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << "temporary left: " << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, SolidFolderError, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Right key, stream broken near its end: the first file checked out, so this is damage.
TEST(EncryptedFolder, DamageAfterAGoodFileIsADataErrorNotAWrongPassword) {
  TempDir dir;
  std::string contents[3];
  for (int i = 0; i < 3; ++i) {
    contents[i] = text_bytes(file_size, std::uint32_t(21 + i));
    write_file(dir / "src" / names[i], contents[i]);
  }
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-ms=on -mhc=off -mhe=off -pRight");
  std::string bytes = read_file(archive);
  const std::size_t packed = std::size_t(u64_at(bytes, 12));
  bytes[signature_header_size + packed * 9 / 10] ^= 0x55;
  write_file(archive, bytes);
  const int result = sevenzip(caller_command('x', archive, dir / "out", "Right"));
  EXPECT_TRUE(result == archiver::result_data_error || result == archiver::result_crc_mismatch) << "result " << result;
  std::size_t intact = 0;
  for (int i = 0; i < 3; ++i)
    if (read_file(dir / "out" / names[i]) == contents[i]) ++intact;
  EXPECT_GE(intact, 1u) << "the files before the damage are extracted";
}

// Many folders, the last of a method no reader knows: refused when the archive is
// opened, so not one of the other folders' files, nor an empty file or folder, is out.
TEST(UnknownMethod, IsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  for (int i = 0; i < 200; ++i) {
    std::string name = "f";
    name += std::to_string(i);
    name += ".txt";
    write_file(dir / "src" / name, text_bytes(500, std::uint32_t(i)));
  }
  write_file(dir / "src" / "empty.txt", "");
  fs::create_directories(dir / "src" / "empty folder");
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-ms=off -mhc=off -m0=deflate");
  std::string bytes = read_file(archive);
  // Each folder's one coder: flags (id size 3, no properties) and Deflate's id.
  const std::string deflate_coder("\x03\x04\x01\x08", 4);
  const std::size_t last = bytes.rfind(deflate_coder);
  ASSERT_NE(std::string::npos, last);
  ASSERT_GT(last, plain_header_at(bytes));
  bytes[last + 3] = char(0x7F);  // 04 01 7F: no such method
  seal_plain_header(bytes);
  write_file(archive, bytes);

  EXPECT_EQ(archiver::result_unsupported_method, sevenzip(caller_command('x', archive, dir / "out", "")));
  if (fs::exists(dir / "out")) {
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "something was written";
  }
}

}  // namespace
}  // namespace archiver_test
