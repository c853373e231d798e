/*
 * Tests split_bytes through a Text wrapper: it yields the stretches between separators, drops a
 * trailing empty piece, gives nothing for empty data, keeps zero bytes, and returns the whole
 * input when the separator is empty.
 */
#include <gtest/gtest.h>

#include "platform/bytes.h"

namespace split_bytes_test {

struct SplitCase {
  const char* what;
  Text data;
  std::vector<Text> pieces;
};

// Converts both ways so the cases can be written as string literals; each piece is copied back
// into Text through its iterators.
std::vector<Text> split(const Text& data, const Text& separator) {
  std::vector<Text> out;
  for (const Bytes& piece : split_bytes(to_bytes(data), to_bytes(separator))) out.emplace_back(piece.begin(), piece.end());
  return out;
}

TEST(SplitBytes, GivesTheStretchesBetweenSeparators) {
  // In the overlapping case the first "##" is taken at index 1 and the scan resumes after it,
  // leaving "#b"; a lone separator still gives one empty piece even though a trailing one adds
  // none.
  const SplitCase cases[] = {
      {"no separator", "abc", {"abc"}},
      {"two pieces", "a##b", {"a", "b"}},
      {"leading separator", "##a##b", {"", "a", "b"}},
      {"adjacent separators", "a####b", {"a", "", "b"}},
      {"trailing separator", "a##b##", {"a", "b"}},
      {"only a separator", "##", {""}},
      {"empty data", "", {}},
      {"overlapping start", "a###b", {"a", "#b"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(split(c.data, "##"), c.pieces) << c.what;
}

TEST(SplitBytes, KeepsZeroBytesAndAnEmptySeparatorSplitsNothing) {
  // The length is given explicitly because the literal holds zero bytes, and a plain pointer
  // constructor would stop at the first of them.
  const Text with_zero("a\0b##\0", 6);
  EXPECT_EQ(split(with_zero, "##"), (std::vector<Text>{Text("a\0b", 3), Text("\0", 1)}));
  EXPECT_EQ(split("abc", ""), std::vector<Text>{"abc"});
}

}  // namespace
