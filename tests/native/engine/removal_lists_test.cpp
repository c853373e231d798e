// The bytes the removal digest is taken over: a form of their own, and never the same
// for two different sets of lists.
#include <gtest/gtest.h>

#include "engine/removal_lists.h"

namespace removal_lists_test {

Text as_text(const Bytes& bytes) { return Text(bytes.begin(), bytes.end()); }

TEST(RemovalLists, DigestInputSpellsEveryListWithCountsAndLengths) {
  RemovalLists lists;
  lists.file_lines = {"C:\\App\\a.txt", "C:\\App\\uninst.ini"};
  lists.registry_lines = {"HKEY_CURRENT_USER\\Software\\App\\V"};
  lists.commands = {{"\xd5\xe6", "x.bat", "", "\xbc\xd9"}};  // 真, 假
  EXPECT_EQ(as_text(removal_digest_input(lists)),
            "removal-lists-1\n"
            "2\n12:C:\\App\\a.txt\n17:C:\\App\\uninst.ini\n"
            "1\n32:HKEY_CURRENT_USER\\Software\\App\\V\n"
            "0\n"
            "1\n2:\xd5\xe6\n5:x.bat\n0:\n2:\xbc\xd9\n");
}

TEST(RemovalLists, DifferentListsNeverGiveTheSameBytes) {
  // Each differs from the first in one way an edit of uninst.ini could take: a line moved
  // to another list, two lines joined, a line split, an empty line added, a command's
  // fields shifted.
  RemovalLists base;
  base.file_lines = {"a", "b"};
  base.registry_lines = {"r"};
  base.shortcut_paths = {"s.lnk"};
  base.commands = {{"", "c", "", ""}};
  std::vector<RemovalLists> variants(6, base);
  variants[0].file_lines = {"a"};
  variants[0].registry_lines = {"b", "r"};
  variants[1].file_lines = {"a\nb"};
  variants[2].file_lines = {"a", "b", ""};
  variants[3].shortcut_paths = {"s", ".lnk"};
  variants[4].commands = {{"c", "", "", ""}};
  variants[5].commands = {};
  const Bytes original = removal_digest_input(base);
  for (std::size_t i = 0; i < variants.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(removal_digest_input(variants[i]), original);
  }
  EXPECT_EQ(removal_digest_input(base), original);  // the same lists, the same bytes
}

}  // namespace
