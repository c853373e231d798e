// 7zAES: the key derivation checked against openssl's SHA-256 over all rounds laid
// out in one file, data encrypted by openssl, and a stream cut out of a 7zz archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "codec_test_support.h"
#include "codecs/aes_key.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace aes_decoder_test {

// Method id passed to decode to pick the 7zAES decoder; DecryptsAStreamMadeBy7zz also searches an
// archive's header for these four bytes to find the coder properties.
const Bytes aes_id = {0x06, 0xF1, 0x07, 0x01};
// The non-ASCII characters give some UTF-16 units a nonzero high byte, so a derivation that
// dropped or swapped the second byte of each unit would not match the reference key.
const std::u16string password = u"p\u00e4ssw\u00f6rd\u5bc6";

Bytes utf16le(const std::u16string& text) {
  Bytes out;
  for (const char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

// Two lowercase hex digits per byte, the form openssl's -K and -iv options take; the buffer has
// room for snprintf's terminating zero.
std::string hex(const Bytes& bytes) {
  std::string out;
  char digits[3];
  for (const auto b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    out += digits;
  }
  return out;
}

// The derivation spelled out: every round's bytes in one file, hashed once by openssl.
Bytes reference_key(unsigned power, const Bytes& salt, const std::u16string& pw) {
  Bytes all;
  const Bytes pw_bytes = utf16le(pw);
  // Each of the 2^power rounds appends salt, password bytes and the round number as 8
  // little-endian bytes; with the 5-byte salt and 9-unit password a round is 5 + 18 + 8 = 31
  // bytes, so power 12 hashes 4096 * 31 = 126976 bytes.
  for (std::uint64_t round = 0; round < (std::uint64_t{1} << power); ++round) {
    all.insert(all.end(), salt.begin(), salt.end());
    all.insert(all.end(), pw_bytes.begin(), pw_bytes.end());
    for (int i = 0; i < 8; ++i) all.push_back(static_cast<std::uint8_t>(round >> (8 * i)));
  }
  return run_tool("openssl dgst -sha256 -binary < \"$IN\" > \"$OUT\"", all);
}

// 7zAES properties: power and flags, sizes byte, salt, IV.
Bytes aes_properties(unsigned power, const Bytes& salt, const Bytes& iv) {
  // With neither salt nor IV the properties are the power byte alone.
  if (salt.empty() && iv.empty()) return {static_cast<std::uint8_t>(power)};
  // First byte: power, plus 0x80 for a salt and 0x40 for an IV; second byte: salt size minus one
  // in the high nibble, IV size minus one in the low. Power 6 with an 8-byte salt and a 16-byte IV
  // gives C6 7F followed by the 24 bytes.
  Bytes p = {static_cast<std::uint8_t>(power | (salt.empty() ? 0 : 0x80) | (iv.empty() ? 0 : 0x40)),
             static_cast<std::uint8_t>(((salt.empty() ? 0 : salt.size() - 1) << 4) |
                                       (iv.empty() ? 0 : iv.size() - 1))};
  p.insert(p.end(), salt.begin(), salt.end());
  p.insert(p.end(), iv.begin(), iv.end());
  return p;
}

Bytes openssl_encrypt(const Bytes& key, const Bytes& iv, Bytes data) {
  // -nopad requires whole 16-byte blocks, so the data is zero-filled: 100003 bytes become 100016,
  // and decode drops the tail because it is given the true size.
  data.resize((data.size() + 15) / 16 * 16, 0);
  Bytes full_iv = iv;
  // A short IV is zero-extended to the 16-byte block, so {7} becomes 07 followed by fifteen zeros.
  full_iv.resize(16, 0);
  return run_tool("openssl enc -aes-256-cbc -K " + hex(key) + " -iv " + hex(full_iv) +
                      " -nopad -in \"$IN\" -out \"$OUT\"",
                  data);
}

TEST(AesKey, DerivationMatchesAnIndependentHash) {
  const Bytes salt = {0x11, 0x22, 0x33, 0x44, 0x55};
  for (const unsigned power : {0u, 1u, 6u, 12u}) {
    SCOPED_TRACE(power);
    const auto key = archiver::derive_aes_key(archiver::parse_aes_properties(aes_properties(power, salt, {1})),
                                              password);
    EXPECT_EQ(Bytes(key.begin(), key.end()), reference_key(power, salt, password));
  }
  // No salt, and a password long enough that rounds straddle the hashing batches.
  const std::u16string long_password(1000, u'x');
  const auto key = archiver::derive_aes_key(archiver::parse_aes_properties(aes_properties(7, {}, {})),
                                            long_password);
  EXPECT_EQ(Bytes(key.begin(), key.end()), reference_key(7, {}, long_password));
}

// Sizes 1, 16 and 100003 cover a single partial block, exactly one block, and many blocks ending
// in a partial one, all read in 1000-byte chunks.
TEST(AesDecoder, DecryptsOpensslDataWithTheDerivedKey) {
  const Bytes salt = {9, 8, 7, 6, 5, 4, 3, 2};
  const Bytes iv = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
  for (const std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{100003}}) {
    SCOPED_TRACE(size);
    const Bytes data = sample_data(size);
    const Bytes packed = openssl_encrypt(reference_key(6, salt, password), iv, data);
    EXPECT_EQ(decode(aes_id, aes_properties(6, salt, iv), packed, data.size(), 1000, password), data);
  }
}

// With power 0x3F the key is the salt followed by the UTF-16LE password, zero-filled to 32 bytes:
// here 4 + 6 bytes and then 22 zeros.
TEST(AesDecoder, ReservedPowerUsesSaltAndPasswordAsTheKey) {
  const Bytes salt = {1, 2, 3, 4};
  Bytes key = salt;
  const Bytes pw = utf16le(u"abc");
  key.insert(key.end(), pw.begin(), pw.end());
  key.resize(32, 0);
  const Bytes data = sample_data(5000);
  const Bytes packed = openssl_encrypt(key, {7}, data);
  EXPECT_EQ(decode(aes_id, aes_properties(0x3F, salt, {7}), packed, data.size(), 1 << 16, u"abc"), data);
}

// A 7zz archive with Copy and no header compression keeps the coder properties in a
// plain header and the encrypted file right after the 32-byte signature header.
TEST(AesDecoder, DecryptsAStreamMadeBy7zz) {
  const Bytes data = sample_data(70000);
  const Bytes archive = run_tool(
      "cp \"$IN\" \"$IN.dat\" && LANG=C.UTF-8 7zz a -t7z -bd -bso0 -p'p\xc3\xa4ssw\xc3\xb6rd\xe5\xaf\x86' -mhe=off -mhc=off "
      "-m0=Copy \"$OUT.7z\" \"$IN.dat\" && mv \"$OUT.7z\" \"$OUT\"",
      data);
  constexpr std::size_t signature_header_size = 32;
  // Copy keeps the size, and encryption rounds it up to whole blocks; 70000 is already 4375
  // blocks.
  const std::size_t packed_size = (data.size() + 15) / 16 * 16;
  ASSERT_GT(archive.size(), signature_header_size + packed_size);
  const auto id_at = std::search(archive.begin() + signature_header_size + packed_size, archive.end(),
                                 aes_id.begin(), aes_id.end());
  ASSERT_NE(id_at, archive.end());
  // In the header the byte right after the 4-byte id is the properties' size, and the properties
  // follow it.
  const std::size_t props_size = *(id_at + 4);
  const Bytes props(id_at + 5, id_at + 5 + static_cast<std::ptrdiff_t>(props_size));
  const Bytes packed(archive.begin() + signature_header_size,
                     archive.begin() + static_cast<std::ptrdiff_t>(signature_header_size + packed_size));
  EXPECT_EQ(decode(aes_id, props, packed, data.size(), 1 << 16, password), data);
  // A wrong password cannot be told at this layer: it decrypts to other bytes.
  EXPECT_NE(decode(aes_id, props, packed, data.size(), 1 << 16, u"wrong"), data);
}

// Fails the test if decode returns at all; otherwise the thrown error must have the expected kind.
void expect_error(const Bytes& props, const Bytes& packed, std::uint64_t size, const std::u16string& pw,
                  archiver::ErrorKind kind) {
  try {
    decode(aes_id, props, packed, size, 1 << 16, pw);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
  }
}

TEST(AesDecoder, Errors) {
  const Bytes props = aes_properties(4, {1, 2}, {3, 4});
  // The properties are valid here, so the empty password is what makes this fail.
  expect_error(props, Bytes(32), 32, u"", archiver::ErrorKind::wrong_password);
  expect_error(props, Bytes(31), 31, password, archiver::ErrorKind::data_error);  // not whole blocks
  expect_error(props, Bytes(16), 17, password, archiver::ErrorKind::data_error);  // truncated
  // Empty properties.
  expect_error({}, Bytes(16), 16, password, archiver::ErrorKind::data_error);
  // 0xC4 announces both a salt and an IV, and 0x11 makes each 2 bytes long, so 4 bytes should
  // follow but only 2 do.
  expect_error({0xC4, 0x11, 1, 2}, Bytes(16), 16, password, archiver::ErrorKind::data_error);  // short
  expect_error({0x04, 0x00}, Bytes(16), 16, password, archiver::ErrorKind::data_error);  // no flags, extra byte
  // A power of 40 is reported as unsupported rather than as damaged data.
  expect_error(aes_properties(40, {1}, {2}), Bytes(16), 16, password, archiver::ErrorKind::unsupported_method);
}

}  // namespace
