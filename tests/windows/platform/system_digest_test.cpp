/*
 * Checks md5_hex_digest and sha256_hex_digest against known digests, including GBK input and input
 * with an embedded zero byte. Results must be lowercase hex, 32 characters for MD5 and 64 for
 * SHA-256.
 */
#include <gtest/gtest.h>

#include "platform/digest.h"

namespace system_digest_test {

// One input string and the hex digest expected for its bytes.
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
  // The input is turned into bytes with to_bytes before hashing, and it is printed when a digest
  // differs.
  for (const DigestCase& c : cases) EXPECT_EQ(md5_hex_digest(to_bytes(c.data)), c.digest) << c.data;
}

TEST(Md5HexDigest, DigestsBytesPastAZero) {
  // The zero in the middle shows that the digest covers the vector's full length; a reading that
  // stopped at the null would hash only "a".
  const Bytes with_zero{'a', 0, 'b'};
  EXPECT_EQ(md5_hex_digest(with_zero), "70350f6027bce3713f6b76473084309b");
}

TEST(Sha256HexDigest, GivesFips180DigestsInLowerCaseHex) {
  // The examples of FIPS 180-4, and GBK bytes past a zero.
  const DigestCase cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"\xc3\xdc\xc2\xeb" "123", "363e41fc3564987aa279f89feaeecb3f67eb25df5b4525246f5b3d5eddaec151"},  // 密码123
  };
  for (const DigestCase& c : cases) EXPECT_EQ(sha256_hex_digest(to_bytes(c.data)), c.digest) << c.data;
  // The same embedded-zero check for SHA-256.
  const Bytes with_zero{'a', 0, 'b'};
  EXPECT_EQ(sha256_hex_digest(with_zero), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138");
}

}  // namespace
