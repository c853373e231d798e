#include <gtest/gtest.h>

#include "platform/text_values.h"

namespace text_values_test {

struct HexCase {
  Text text;
  Bytes bytes;
};

TEST(DecodeHexText, ReadsPairsAndCountsOtherCharactersAsZero) {
  const HexCase cases[] = {
      {"", {}},
      {"A", {}},                          // a lone character has no partner
      {"0A1bFF", {0x0A, 0x1B, 0xFF}},
      {"ABC", {0xAB}},                    // the odd last character is dropped
      {"0G", {0x00}},
      {"G1", {0x01}},                     // only the bad half counts as 0
      {"fF", {0xFF}},
      {"09af", {0x09, 0xAF}},
      {"0A 1B", {0x0A, 0x01}},            // a blank is a character like any other here
      {"\xd7\xd6" "12", {0x00, 0x12}},     // 字: both bytes outside the digits
  };
  for (const HexCase& c : cases) EXPECT_EQ(decode_hex_text(c.text), c.bytes) << c.text;
}

}  // namespace
