// GBK names both ways: ASCII, Chinese and the two mixed convert exactly; a character
// GBK lacks becomes "?" without losing the rest; bytes that are not GBK are refused.
#include <gtest/gtest.h>

#include <string>

#include "core/archive_error.h"
#include "core/text_codec.h"

namespace text_codec_test {

struct Pair {
  std::u16string utf16;
  std::string gbk;
};

const Pair pairs[] = {
    {u"", ""},
    {u"d7/f123.txt", "d7/f123.txt"},
    {u"\x5b89\x88c5/\x8bf4\x660e.txt", "\xB0\xB2\xD7\xB0/\xCB\xB5\xC3\xF7.txt"},
    {u"\x5c9a\x821f setup 1.0", "\xE1\xB0\xD6\xDB setup 1.0"},
    {u"\x5c9a", "\xE1\xB0"},
    {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
};

TEST(TextCodec, ConvertsBothWays) {
  for (const Pair& p : pairs) {
    EXPECT_EQ(archiver::utf16_to_gbk(p.utf16), p.gbk) << "gbk of " << p.gbk;
    EXPECT_EQ(archiver::gbk_to_utf16(p.gbk), p.utf16) << "utf16 of " << p.gbk;
  }
}

TEST(TextCodec, UnmappableCharactersBecomeQuestionMarks) {
  // An emoji (a surrogate pair) and a lone surrogate, between convertible text.
  EXPECT_EQ(archiver::utf16_to_gbk(u"a\xd83d\xde00" u"b\x5c9a"), "a?b\xE1\xB0");
  EXPECT_EQ(archiver::utf16_to_gbk(u"x\xdc00y"), "x?y");
}

TEST(TextCodec, RefusesBytesThatAreNotGbk) {
  for (const std::string& bad : {std::string("abc\xFF"), std::string("\x81")})
    EXPECT_THROW(archiver::gbk_to_utf16(bad), archiver::ArchiveError) << bad;
}

}  // namespace
