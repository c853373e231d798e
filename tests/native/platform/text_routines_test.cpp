#include <gtest/gtest.h>

#include <climits>

#include "platform/bytes.h"
#include "platform/text.h"

namespace text_routines_test {

struct IntCase {
  Text text;
  std::int32_t value;
};

TEST(TextToInt, ReadsLeadingBlanksSignAndDigits) {
  const IntCase cases[] = {
      {"", 0},          {"abc", 0},          {"12", 12},         {"  \t7", 7},
      {"2x", 2},        {"-1", -1},          {"+5", 5},          {"- 5", 0},
      {"1 2", 1},       {"007", 7},          {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},               {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},              {"-99999999999999", INT_MIN},
      {"\xa3\xb1\xa3\xb2", 12},              // １２
      {"3\xa3\xb0", 30},                     // 3０: the two kinds mix
      {"\xa3\xad" "5", 0},                   // the full-width minus is no sign
      {"\xa3", 0},                           // a lone lead byte
  };
  for (const IntCase& c : cases) EXPECT_EQ(text_to_int(c.text), c.value) << c.text;
}

struct ReplaceCase {
  Text text, pattern, replacement, expected;
};

TEST(ReplaceText, EveryOccurrenceOnCharacterBoundaries) {
  const ReplaceCase cases[] = {
      {"a%X%b%X%", "%X%", "1", "a1b1"},
      {"aaa", "a", "aa", "aaaaaa"},        // replacements are not scanned again
      {"abc", "", "x", "abc"},
      {"abcabc", "b", "", "acac"},
      {"Abc", "a", "x", "Abc"},            // case-sensitive
      // 乗 is 81 5D: its trail byte 5D is no "]" of its own.
      {"\x81\x5d]", "]", "!", "\x81\x5d!"},
      // 癆 is B0 41: the A inside it is not matched.
      {"\xb0\x41" "A", "A", "a", "\xb0\x41" "a"},
      {"C:\\uninst.exe\\B\\uninst.exe", "\\uninst.exe", "", "C:\\B"},
  };
  for (const ReplaceCase& c : cases) EXPECT_EQ(replace_text(c.text, c.pattern, c.replacement), c.expected) << c.text;
}

TEST(ReplaceBytes, IsByteWiseAndNeverRescansAReplacement) {
  const auto r = [](const Text& t, const Text& p, const Text& v) {
    const Bytes out = replace_bytes(to_bytes(t), to_bytes(p), to_bytes(v));
    return Text(out.begin(), out.end());
  };
  EXPECT_EQ(r("%A%%A%", "%A%", "%A%%A%"), "%A%%A%%A%%A%");
  EXPECT_EQ(r("xABCx", "ABC", ""), "xx");
  EXPECT_EQ(r("abc", "", "z"), "abc");
  // Byte-wise, unlike replace_text: a trail byte can start a match.
  EXPECT_EQ(r("\xb0\x41", "A", "a"), "\xb0\x61");
  EXPECT_EQ(r("", "a", "b"), "");
}

TEST(FindLastSingleByte, SkipsTrailBytes) {
  EXPECT_EQ(find_last_single_byte("a\\b\\c", '\\'), 4);
  EXPECT_EQ(find_last_single_byte("a\\\x81\x5c", '\\'), 2);  // 81 5C is one character
  EXPECT_EQ(find_last_single_byte("abc", '\\'), -1);
}

}  // namespace
