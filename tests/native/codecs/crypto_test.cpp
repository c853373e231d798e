// AES against data that the openssl tool encrypted at test time.
#include <gtest/gtest.h>

#include <algorithm>

#include "codec_test_support.h"
#include "crypto/aes256_cbc.h"
#include "codec_test_helpers.h"
#include "crypto_vectors.h"

using namespace codec_test;
using crypto_vectors::from_hex;
namespace crypto = archiver::crypto;

namespace crypto_test {

// openssl runs with -nopad, which keeps the output the same length as the input only because
// 80,000 bytes is a whole number of 16-byte blocks.
TEST(Aes256Cbc, MatchesOpensslEncryption) {
  const std::string key = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  const std::string iv = "f0e0d0c0b0a090807060504030201000";
  const Bytes plain = noise(16 * 5000);
  const Bytes cipher =
      run_tool("openssl enc -aes-256-cbc -K " + key + " -iv " + iv + " -nopad -in \"$IN\" -out \"$OUT\"", plain);
  ASSERT_EQ(cipher.size(), plain.size());
  Bytes out = cipher;
  crypto::Aes256CbcDecryptor decryptor(aes_key_of(from_hex(key)), aes_iv_of(from_hex(iv)));
  decryptor.decrypt(out.data(), 16 * 7);  // uneven calls continue one chain
  // The second call covers the other 4993 blocks and gives the plaintext only if the decryptor
  // kept the last cipher block of the first call as its chaining value.
  decryptor.decrypt(out.data() + 16 * 7, out.size() - 16 * 7);
  EXPECT_EQ(out, plain);
}

}  // namespace
