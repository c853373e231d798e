/*
 * Tests the text and byte helpers: GBK-aware splitting, find functions that count positions from 1
 * and return -1 for no match, and conversion of bytes to text.
 */
#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "platform/text.h"

namespace text_test {

struct SplitCase {
  Text text, separator;
  TextArray pieces;
};

// Splitting steps over double-byte characters, so separator bytes inside a character never split.
// A leading separator keeps an empty first piece, but a trailing one adds no empty last piece.
TEST(SplitText, KeepsInnerAndLeadingEmptyPiecesButNoTrailingOne) {
  const SplitCase cases[] = {
      {"", ",", {}},
      {"a", ",", {"a"}},
      {"a,b", ",", {"a", "b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a"}},
      {"\xd5\xe6\xa3\xac\xbc\xd9\xa3\xac\xd5\xe6", "\xa3\xac", {"\xd5\xe6", "\xbc\xd9", "\xd5\xe6"}},  // 真，假，真
      {"\xd5\xe6,\xbc\xd9", "\xa3\xac", {"\xd5\xe6,\xbc\xd9"}},  // ASCII commas do not split at "，"
      // 0x5C is the trail byte of 佫 (81 5C): it is no backslash.
      {"C:\\\x81\x5c\\b", "\\", {"C:", "\x81\x5c", "b"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(split_text(c.text, c.separator), c.pieces) << c.text;
}

// Positions count from 1; a start of 2 skips the match at 1 and finds the second "abc" at 4, and
// an empty needle gives -1.
TEST(FindText, IsOneBasedAndCaseSensitive) {
  EXPECT_EQ(find_text("abc -hp ", "-hp"), 5);
  EXPECT_EQ(find_text("abc -HP ", "-hp"), -1);
  EXPECT_EQ(find_text("abc", ""), -1);
  EXPECT_EQ(find_text("abcabc", "abc", 2), 4);
}

TEST(FindBytes, IsOneBasedWithMinusOneForNothing) {
  const Bytes data = to_bytes("xxmarkxx");
  EXPECT_EQ(find_bytes(data, to_bytes("mark")), 3);
  EXPECT_EQ(find_bytes(data, to_bytes("none")), -1);
  EXPECT_EQ(find_bytes(data, {}), -1);
  EXPECT_EQ(find_bytes({}, to_bytes("a")), -1);
}

TEST(ToText, StopsAtTheFirstZeroByte) {
  EXPECT_EQ(to_text(Bytes{'v', 'u', 'q', 0, 'x'}), "vuq");
  EXPECT_EQ(to_text({}), "");
}

}  // namespace
