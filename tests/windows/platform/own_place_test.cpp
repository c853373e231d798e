// Files the program writes into the temp folder under fixed names (its archiver library,
// the uninstaller's copy, the plug-in folder): whatever someone planted under such a name
// is never written through nor deleted through; a fresh directory takes the file instead.
// Links are made as Wine reads them, as Unix symbolic links.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "planted_link.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/win32/gbk_conversion.h"
#include "scratch_directory.h"

namespace own_place_test {

// Removes its links before the scratch directory goes: Wine would delete their targets.
class LinkedScratchTest : public ScratchDirectoryTest {
 protected:
  void TearDown() override {
    links_.remove_all();
    ScratchDirectoryTest::TearDown();
  }
  bool plant(const Text& link, const Text& target, bool directory) {
    return links_.plant(gbk_to_wide(link), gbk_to_wide(target), directory);
  }

 private:
  archiver_test::PlantedLinks links_;
};

using OwnPlaceTest = LinkedScratchTest;

const Bytes image = {'M', 'Z', 0x90, 0, 'n', 'e', 'w'};
const Bytes canary = {'c', 'a', 'n', 'a', 'r', 'y', '\r', '\n'};

enum class Planted { nothing, plain_file, file_link, folder_link, folder, held_file };

struct PlacementCase {
  const char* name;
  Planted planted;
  bool usual_name;  // the file lands under folder + name, else in a fresh directory there
};

const PlacementCase kPlacements[] = {
    {"nothing", Planted::nothing, true},
    {"plain_old_file", Planted::plain_file, true},
    {"link_to_a_file", Planted::file_link, false},
    {"link_to_a_folder", Planted::folder_link, false},
    {"folder", Planted::folder, false},
    {"file_held_open", Planted::held_file, false},
};

class OwnPlacement : public LinkedScratchTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(OwnPlacement, NothingPlantedIsWrittenOrDeletedThrough) {
  const PlacementCase& c = GetParam();
  const Text folder = in_root("temp");
  const Text outside = in_root("outside");
  ASSERT_TRUE(create_directory(folder));
  ASSERT_TRUE(create_directory(outside));
  ASSERT_TRUE(write_whole_file(outside + "\\canary.dll", canary));
  const Text usual = folder + "\\" + gbk_file_word + ".dll";
  HANDLE held = INVALID_HANDLE_VALUE;
  switch (c.planted) {
    case Planted::nothing: break;
    case Planted::plain_file: ASSERT_TRUE(write_whole_file(usual, canary)); break;
    case Planted::file_link:
      if (!plant(usual, outside + "\\canary.dll", false))
        GTEST_SKIP() << "no links here";
      break;
    case Planted::folder_link:
      if (!plant(usual, outside, true)) GTEST_SKIP() << "no links here";
      break;
    case Planted::folder: ASSERT_TRUE(create_directory(usual)); break;
    case Planted::held_file:
      ASSERT_TRUE(write_whole_file(usual, canary));
      held = CreateFileW(gbk_to_wide(usual).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      break;
  }

  Text offered;
  const Text written = write_file_in_own_place(folder + "\\", gbk_file_word + ".dll", image, [&](const Text& path) {
    offered = path;
    return true;
  });
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

  EXPECT_EQ(read_whole_file(outside + "\\canary.dll"), canary);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(offered, written);
  EXPECT_EQ(read_whole_file(written), image);
  if (c.usual_name) {
    EXPECT_EQ(written, usual);
  } else {
    EXPECT_NE(written, usual);
    EXPECT_EQ(written.substr(0, folder.size() + 1), folder + "\\") << written;
    EXPECT_EQ(written.substr(written.size() - usual.size() + folder.size()), usual.substr(folder.size())) << written;
  }
}

INSTANTIATE_TEST_SUITE_P(Planted, OwnPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnPlaceTest, ARefusedFileMovesOnToAFreshDirectory) {
  const Text folder = in_root("temp");
  ASSERT_TRUE(create_directory(folder));
  int offers = 0;
  const Text written = write_file_in_own_place(folder, "x.exe", image, [&](const Text&) { return ++offers == 2; });
  EXPECT_EQ(offers, 2);
  EXPECT_NE(written, folder + "\\x.exe");
  EXPECT_EQ(read_whole_file(written), image);
}

TEST_F(OwnPlaceTest, AnOwnDirectoryIsNeverALinkAndItsEmptyingDeletesNothingOutside) {
  const Text temp = in_root("temp");
  const Text outside = in_root("outside");
  ASSERT_TRUE(create_directory(temp));
  ASSERT_TRUE(create_directory(outside));
  ASSERT_TRUE(write_whole_file(outside + "\\canary.dll", canary));

  // A plain directory of the name is used, emptied of its plain files; a link to a file
  // inside stays, and what it leads to is untouched.
  const Text usual = temp + "\\vuq_dll";
  ASSERT_TRUE(create_directory(usual));
  ASSERT_TRUE(write_whole_file(usual + "\\old.tmp", canary));
  const bool linked = plant(usual + "\\link.tmp", outside + "\\canary.dll", false);
  EXPECT_EQ(own_directory_in(temp, "vuq_dll", true), usual);
  EXPECT_FALSE(path_exists(usual + "\\old.tmp"));
  EXPECT_EQ(read_whole_file(outside + "\\canary.dll"), canary);

  // A link of the name: a fresh directory stands in, and the link's target keeps its file.
  const Text linked_name = temp + "\\linked";
  if (!linked || !plant(linked_name, outside, true))
    GTEST_SKIP() << "no links here";
  const Text fresh = own_directory_in(temp, "linked", true);
  EXPECT_NE(fresh, linked_name);
  EXPECT_TRUE(directory_exists(fresh));
  EXPECT_EQ(fresh.substr(0, temp.size() + 1), temp + "\\");
  EXPECT_EQ(read_whole_file(outside + "\\canary.dll"), canary);
}

TEST_F(OwnPlaceTest, OnlyAPlainFileIsRemoved) {
  const Text outside = in_root("outside.dll");
  ASSERT_TRUE(write_whole_file(outside, canary));
  const Text plain = in_root("plain.dll");
  ASSERT_TRUE(write_whole_file(plain, canary));
  EXPECT_TRUE(remove_plain_file(plain));
  EXPECT_FALSE(path_exists(plain));
  EXPECT_TRUE(remove_plain_file(in_root("missing.dll")));
  ASSERT_TRUE(create_directory(in_root("folder.dll")));
  EXPECT_FALSE(remove_plain_file(in_root("folder.dll")));
  if (!plant(in_root("link.dll"), outside, false))
    GTEST_SKIP() << "no links here";
  EXPECT_FALSE(remove_plain_file(in_root("link.dll")));
  EXPECT_EQ(read_whole_file(outside), canary);
}

}  // namespace
