#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/install_password.h"

namespace install_password_test {

struct HexIntCase {
  Text text;
  std::int64_t value;
};

TEST(ParseHexInt64, ReadsSignPrefixAndDigitsUpToTheFirstOtherCharacter) {
  const HexIntCase cases[] = {
      {"", 0},
      {"0", 0},
      {"1f", 0x1f},
      {"FF", 0xff},
      {"+10", 0x10},
      {"-10", -0x10},
      {"0x1A", 0x1a},
      {"-0x1A", -0x1a},
      {"0X1A", 0},  // the 0 is a digit and the X ends the number
      {"12g4", 0x12},
      {"x12", 0},
      {"--1", 0},  // one sign only
      {"7fffffffffffffff", std::numeric_limits<std::int64_t>::max()},
      {"8000000000000000", std::numeric_limits<std::int64_t>::min()},
      {"ffffffffffffffff", -1},
      {"-8000000000000000", std::numeric_limits<std::int64_t>::min()},  // negation wraps
      // Only the last sixteen digits of a digest survive the shifts.
      {"ffffffffffffffff0000000000000001", 1},
      {"d41d8cd98f00b204e9800998ecf8427e", static_cast<std::int64_t>(0xe9800998ecf8427eULL)},
  };
  for (const HexIntCase& c : cases) EXPECT_EQ(parse_hex_int64(c.text), c.value) << c.text;
}

struct PasswordCase {
  Text digest;
  Text archive_password;
};

// The same passwords as the package maker derives (tools/package_maker/archive_password.py).
TEST(ArchivePassword, IsTheDigestFollowedByItsNumberText) {
  const PasswordCase cases[] = {
      // md5 of no bytes: the low half starts with e, so N is negative.
      {"d41d8cd98f00b204e9800998ecf8427e", "d41d8cd98f00b204e9800998ecf8427e-1.603215086665e+019"},
      // "secret"
      {"5ebe2294ecd0e0f08eab7690d2a6ee69", "5ebe2294ecd0e0f08eab7690d2a6ee69-8.075284639709e+019"},
      // "密码123" in GBK: a positive N.
      {"023b1f07f0a78fc82f15fc1cebe93524", "023b1f07f0a78fc82f15fc1cebe935243.355079182792e+019"},
      // N = 1 gives the multiplier itself.
      {"00000000000000000000000000000001", "000000000000000000000000000000019.888543819998"},
      {"00000000000000000000000000000000", "000000000000000000000000000000000"},
  };
  for (const PasswordCase& c : cases) EXPECT_EQ(archive_password_from_digest(c.digest), c.archive_password);
}

}  // namespace
