/*
 * Checks md5_hex_digest against fixed digests as 32 lowercase hex digits: the RFC 1321 strings,
 * GBK bytes, and data with a zero byte inside.
 */
#include <gtest/gtest.h>

#include "platform/digest.h"

namespace {

struct DigestCase {
  Text data;
  Text digest;
};

TEST(Md5HexDigest, GivesRfc1321DigestsInLowerCaseHex) {
  // The test suite of RFC 1321, and GBK bytes as the password prompt hands them over.
  const DigestCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"\xc3\xdc\xc2\xeb" "123", "023b1f07f0a78fc82f15fc1cebe93524"},  // 密码123
  };
  for (const DigestCase& c : cases) EXPECT_EQ(md5_hex_digest(to_bytes(c.data)), c.digest) << c.data;
}

TEST(Md5HexDigest, DigestsBytesPastAZero) {
  // Built as Bytes rather than from a C string, so the zero byte does not end the data and all
  // three bytes are digested.
  const Bytes with_zero{'a', 0, 'b'};
  EXPECT_EQ(md5_hex_digest(with_zero), "70350f6027bce3713f6b76473084309b");
}

}  // namespace
