// Known-answer tests of the crypto layer and the 7zAES decoder. Compiled into the
// native tests and, unchanged, into the Windows tests, where CNG does the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "codecs/aes_key.h"
#include "codecs/decoder_factory.h"
#include "crypto/aes256_cbc.h"
#include "crypto/sha256.h"
#include "codec_test_helpers.h"
#include "crypto_vectors.h"

using codec_test::aes_iv_of;
using codec_test::aes_key_of;
using codec_test::MemoryStream;
using crypto_vectors::from_hex;
namespace crypto = archiver::crypto;
using Bytes = std::vector<std::uint8_t>;

namespace crypto_vector_test {

// Each message is v.message repeated v.repeat times, so the million-'a' vector needs no literal;
// the one-call digest is checked against the published hex, then rebuilt from pieces.
TEST(Sha256, PublishedVectors) {
  for (const auto& v : crypto_vectors::sha256_vectors) {
    std::string message;
    for (std::size_t i = 0; i < v.repeat; ++i) message += v.message;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
    const auto digest = crypto::sha256(bytes, message.size());
    EXPECT_EQ(Bytes(digest.begin(), digest.end()), from_hex(v.digest)) << v.message;
    // The same in uneven pieces.
    crypto::Sha256 pieces;
    // Piece sizes run 1, 4, 13, 40, 121 and on by step * 3 + 1, and the min clips the last piece,
    // so pieces end at varied offsets inside SHA-256's 64-byte blocks; for the empty message the
    // loop never runs and finish alone must give the empty digest.
    for (std::size_t at = 0, step = 1; at < message.size(); at += step, step = step * 3 + 1)
      pieces.update(bytes + at, std::min(step, message.size() - at));
    const auto again = pieces.finish();
    EXPECT_EQ(again, digest);
  }
}

// The published vector is four blocks, decrypted once in a single call and once one block per call
// through a second decryptor with the same key and IV; both must give the plaintext.
TEST(Aes256Cbc, PublishedVectorInOneCallAndBlockByBlock) {
  const Bytes cipher = from_hex(crypto_vectors::aes_cipher);
  const Bytes plain = from_hex(crypto_vectors::aes_plain);
  Bytes whole = cipher;
  crypto::Aes256CbcDecryptor(aes_key_of(from_hex(crypto_vectors::aes_key)), aes_iv_of(from_hex(crypto_vectors::aes_iv)))
      .decrypt(whole.data(), whole.size());
  EXPECT_EQ(whole, plain);

  Bytes blocks = cipher;
  crypto::Aes256CbcDecryptor chained(aes_key_of(from_hex(crypto_vectors::aes_key)),
                                     aes_iv_of(from_hex(crypto_vectors::aes_iv)));
  for (std::size_t at = 0; at < blocks.size(); at += crypto::aes_block_size)
    chained.decrypt(blocks.data() + at, crypto::aes_block_size);
  EXPECT_EQ(blocks, plain);
}

Bytes seven_zip_properties(unsigned power) {
  // The cycle power fills the low bits under 0xC0, so power 6 gives a first byte of 0xC6; with the
  // second byte, the salt and the IV the properties come to 26 bytes.
  Bytes p = {static_cast<std::uint8_t>(0xC0 | power), 0x7F};  // 8-byte salt, 16-byte IV
  const Bytes salt = from_hex(crypto_vectors::seven_zip_salt);
  const Bytes iv = from_hex(crypto_vectors::seven_zip_iv);
  p.insert(p.end(), salt.begin(), salt.end());
  p.insert(p.end(), iv.begin(), iv.end());
  return p;
}

// The same salt and password under powers 19 and 6 must give the two independently computed keys;
// streaming the power names the failing case.
TEST(SevenZipAes, DerivedKeysMatchIndependentAnswers) {
  for (const auto& [power, expected] : {std::pair{19u, crypto_vectors::seven_zip_key_power_19},
                                        std::pair{6u, crypto_vectors::seven_zip_key_power_6}}) {
    const auto key = archiver::derive_aes_key(archiver::parse_aes_properties(seven_zip_properties(power)),
                                              crypto_vectors::seven_zip_password);
    EXPECT_EQ(Bytes(key.begin(), key.end()), from_hex(expected)) << power;
  }
}

TEST(SevenZipAes, DecoderDecryptsTheKnownStream) {
  archiver::CoderSpec coder;
  coder.method_id = {0x06, 0xF1, 0x07, 0x01};
  coder.properties = seven_zip_properties(6);
  std::vector<archiver::InStreamPtr> inputs;
  inputs.push_back(std::make_unique<MemoryStream>(from_hex(crypto_vectors::seven_zip_cipher)));
  archiver::DecoderContext context;
  context.password = crypto_vectors::seven_zip_password;
  const std::string plain = crypto_vectors::seven_zip_plain;
  auto decoder = archiver::make_decoder(coder, std::move(inputs), plain.size(), context);
  // The cipher is 80 bytes, five blocks holding the 65-byte plaintext and 15 zero bytes; asking
  // for 10 bytes more than the unpack size checks that one read returns exactly 65 bytes and none
  // of the padding.
  std::string out(plain.size() + 10, '\0');
  out.resize(decoder->read(reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  EXPECT_EQ(out, plain);
}

}  // namespace
