// Links planted in the target folder before an extraction (as a user who may write there
// could plant them): nothing is ever written through one. A link that stands for a folder
// is refused with an error naming it while the other entries are still extracted; a link
// that stands for a file is replaced by the file. The same table runs natively and under
// wine64 through the Win32 file layer.
#include <gtest/gtest.h>

#include <map>

#include "archive_test_files.h"
#include "command/sevenzip_exports.h"
#include "core/text_codec.h"
#include "hand_archive.h"
#include "planted_link.h"

namespace archiver_test {
namespace planted_links_test {

constexpr char canary_bytes[] = "canary bytes\r\n";

struct LinkCase {
  const char* name;
  const char* link;          // below the target, UTF-8
  bool to_folder;            // else to the canary file
  std::vector<HandEntry> entries;
  bool refused;              // the run fails and names the link
  const char* written_file;  // below the target: must hold "new" afterwards (empty: none)
  bool read_only_canary = false;
};

const LinkCase cases[] = {
    {"folder_link_in_a_path", "工具/bin", true,
     {{u"工具/bin/tool.dll", "new", false, false, 0}, {u"after.txt", "after", false, false, 0}}, true, ""},
    {"folder_link_as_a_folder_entry", "工具/bin", true,
     {{u"工具/bin", "", true, false, 0}, {u"工具/bin/tool.dll", "new", false, false, 0},
      {u"after.txt", "after", false, false, 0}},
     true, ""},
    {"folder_link_two_levels_up", "a", true, {{u"a/b/c/x.txt", "new", false, false, 0}, {u"after.txt", "after", false, false, 0}},
     true, ""},
    {"folder_link_under_a_file_name", "hello.txt", true,
     {{u"hello.txt", "new", false, false, 0}, {u"after.txt", "after", false, false, 0}}, true, ""},
    // A folder of one file goes to the small-file writer.
    {"folder_link_under_a_lone_file", "hello.txt", true, {{u"hello.txt", "new", false, false, 0}}, true, ""},
    {"file_link_under_a_file_name", "hello.txt", false,
     {{u"hello.txt", "new", false, false, 0}, {u"after.txt", "after", false, false, 0}}, false, "hello.txt"},
    {"file_link_under_a_lone_file", "hello.txt", false, {{u"hello.txt", "new", false, false, 0}}, false, "hello.txt"},
    // The rename over a read-only file is refused on Windows; its attributes are then
    // cleared only on the file itself, never on what a link leads to.
    {"file_link_to_a_read_only_file", "hello.txt", false,
     {{u"hello.txt", "new", false, false, 0}, {u"after.txt", "after", false, false, 0}}, false, "hello.txt", true},
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

// Every file below root with its bytes.
std::map<std::string, std::string> files_below(const fs::path& root) {
  std::map<std::string, std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) found[utf8_of(fs::relative(e.path(), root))] = read_file(e.path());
  return found;
}

class PlantedLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PlantedLink, NothingIsWrittenThroughIt) {
  const LinkCase& c = GetParam();
  TempDir dir;
  const fs::path outside = dir / "outside";
  write_file(outside / "tool.dll", canary_bytes);
  write_file(outside / "canary.txt", canary_bytes);
  if (c.read_only_canary)
    fs::permissions(outside / "canary.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  const auto outside_before = files_below(outside);
  const auto canary_permissions = fs::status(outside / "canary.txt").permissions();
  const fs::path out = dir / "out";
  const fs::path link = dir / ("out/" + std::string(c.link));
  fs::create_directories(link.parent_path());
  if (!plant_link(link, c.to_folder ? outside : outside / "canary.txt", c.to_folder))
    GTEST_SKIP() << "this system makes no links here";
  write_file(dir / "t.7z", make_hand_archive(c.entries));

  const std::string command = caller_command('x', dir / "t.7z", out, "");
  char message[512] = {};
  const int result = SevenZip(nullptr, archiver::utf16_to_gbk(archiver::utf8_to_utf16(command)).c_str(), message,
                              sizeof message);

  EXPECT_EQ(files_below(outside), outside_before) << "written through the link";
  EXPECT_EQ(fs::status(outside / "canary.txt").permissions(), canary_permissions) << "changed through the link";
  if (c.refused) {
    EXPECT_NE(0, result);
    EXPECT_NE(std::string(message).find("link"), std::string::npos) << message;
    const std::string named = archiver::utf16_to_gbk(fs::path(link).make_preferred().u16string());
    EXPECT_NE(std::string(message).find(named), std::string::npos) << message << " does not name " << named;
  } else {
    EXPECT_EQ(0, result) << message;
  }
  if (*c.written_file) {
    EXPECT_EQ("new", read_file(dir / ("out/" + std::string(c.written_file))));
  }
  for (const HandEntry& e : c.entries) {
    if (e.name == u"after.txt") {
      EXPECT_EQ("after", read_file(out / "after.txt")) << "the rest was not extracted";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Links, PlantedLink, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace archiver_test
