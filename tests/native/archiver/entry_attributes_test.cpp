// A file's stored attributes come out on disk, whether its name was free or an older
// file stood there: read-only everywhere, hidden and system on Windows. The same table
// runs natively and under wine64 through the Win32 file layer.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "archive_test_files.h"
#include "hand_archive.h"

namespace archiver_test {
namespace entry_attributes_test {

constexpr std::uint32_t read_only_bit = 0x01;
constexpr std::uint32_t hidden_bit = 0x02;
constexpr std::uint32_t system_bit = 0x04;
constexpr std::uint32_t archive_bit = 0x20;

struct AttributeCase {
  const char* name;
  bool has_attributes;
  std::uint32_t attributes;
};

const AttributeCase cases[] = {
    {"none_stored", false, 0},
    {"plain", true, 0},
    {"archive", true, archive_bit},
    {"hidden", true, hidden_bit},
    {"hidden_system_archive", true, hidden_bit | system_bit | archive_bit},
    {"read_only", true, read_only_bit},
    {"read_only_hidden", true, read_only_bit | hidden_bit},
};

bool is_read_only(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
}

class EntryAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(EntryAttributes, ComeOutOnDisk) {
  const AttributeCase& c = GetParam();
  for (const bool over_old_file : {false, true}) {
    SCOPED_TRACE(over_old_file ? "over an old file" : "under a free name");
    TempDir dir;
    const fs::path out = dir / "out";
    if (over_old_file) {
      fs::create_directories(out);
      write_file(out / "f.txt", "old");
    }
    write_file(dir / "t.7z", make_hand_archive({{u"f.txt", "new", false, c.has_attributes, c.attributes}}));
    ASSERT_EQ(0, sevenzip(caller_command('x', dir / "t.7z", out, "")));
    EXPECT_EQ("new", read_file(out / "f.txt"));
    EXPECT_EQ(is_read_only(out / "f.txt"), (c.attributes & read_only_bit) != 0);
#ifdef _WIN32
    // Wine reports the archive bit on every file, so only these are compared.
    const DWORD kept = read_only_bit | hidden_bit | system_bit;
    EXPECT_EQ(GetFileAttributesW((out / "f.txt").wstring().c_str()) & kept, c.attributes & kept);
#endif
    // The clean-up must be able to remove it.
    fs::permissions(out / "f.txt", fs::perms::owner_write, fs::perm_options::add);
  }
}

INSTANTIATE_TEST_SUITE_P(Attributes, EntryAttributes, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace archiver_test
