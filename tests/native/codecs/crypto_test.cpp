#include <gtest/gtest.h>

#include <algorithm>

#include "codec_test_support.h"
#include "crypto/aes256_cbc.h"
#include "crypto/sha256.h"
#include "crypto_vectors.h"

using namespace codec_test;
using crypto_vectors::from_hex;
namespace crypto = archiver::crypto;

namespace {

TEST(Sha256, PublishedVectors) {
  for (const auto& v : crypto_vectors::sha256_vectors) {
    std::string message;
    for (std::size_t i = 0; i < v.repeat; ++i) message += v.message;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    const auto digest = crypto::sha256(bytes, message.size());
    EXPECT_EQ(Bytes(digest.begin(), digest.end()), from_hex(v.digest)) << v.message;
    // The same in uneven pieces.
    crypto::Sha256 pieces;
    for (std::size_t at = 0, step = 1; at < message.size(); at += step, step = step * 3 + 1)
      pieces.update(bytes + at, std::min(step, message.size() - at));
    const auto again = pieces.finish();
    EXPECT_EQ(again, digest);
  }
}

crypto::Aes256Key key_of(const Bytes& b) {
  crypto::Aes256Key k{};
  std::copy(b.begin(), b.end(), k.begin());
  return k;
}

crypto::AesBlock iv_of(const Bytes& b) {
  crypto::AesBlock iv{};
  std::copy(b.begin(), b.end(), iv.begin());
  return iv;
}

TEST(Aes256Cbc, PublishedVectorInOneCallAndBlockByBlock) {
  const Bytes cipher = from_hex(crypto_vectors::aes_cipher);
  const Bytes plain = from_hex(crypto_vectors::aes_plain);
  Bytes whole = cipher;
  crypto::Aes256CbcDecryptor(key_of(from_hex(crypto_vectors::aes_key)), iv_of(from_hex(crypto_vectors::aes_iv)))
      .decrypt(whole.data(), whole.size());
  EXPECT_EQ(whole, plain);

  Bytes blocks = cipher;
  crypto::Aes256CbcDecryptor chained(key_of(from_hex(crypto_vectors::aes_key)),
                                     iv_of(from_hex(crypto_vectors::aes_iv)));
  for (std::size_t at = 0; at < blocks.size(); at += crypto::aes_block_size)
    chained.decrypt(blocks.data() + at, crypto::aes_block_size);
  EXPECT_EQ(blocks, plain);
}

TEST(Aes256Cbc, MatchesOpensslEncryption) {
  const std::string key = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  const std::string iv = "f0e0d0c0b0a090807060504030201000";
  const Bytes plain = noise(16 * 5000);
  const Bytes cipher =
      run_tool("openssl enc -aes-256-cbc -K " + key + " -iv " + iv + " -nopad -in \"$IN\" -out \"$OUT\"", plain);
  ASSERT_EQ(cipher.size(), plain.size());
  Bytes out = cipher;
  crypto::Aes256CbcDecryptor decryptor(key_of(from_hex(key)), iv_of(from_hex(iv)));
  decryptor.decrypt(out.data(), 16 * 7);  // uneven calls continue one chain
  decryptor.decrypt(out.data() + 16 * 7, out.size() - 16 * 7);
  EXPECT_EQ(out, plain);
}

}  // namespace
