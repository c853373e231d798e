#pragma once
// Published answers for SHA-256 (FIPS 180-2) and AES-256-CBC (NIST SP 800-38A F.2.6),
// and 7zAES keys and data computed with an independent SHA-256 and openssl; shared by
// the native and the Windows crypto tests.
#include <cstdint>
#include <string>
#include <vector>

namespace crypto_vectors {

inline std::vector<std::uint8_t> from_hex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

struct ShaVector {
  std::string message;
  std::size_t repeat;
  const char* digest;
};

inline const ShaVector sha256_vectors[] = {
    {"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

inline const char* const aes_key = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
inline const char* const aes_iv = "000102030405060708090a0b0c0d0e0f";
inline const char* const aes_plain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
inline const char* const aes_cipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

// Salt 01..08, password u"p\u00e4ssw\u00f6rd\u5bc6".
inline const char* const seven_zip_salt = "0102030405060708";
inline const char16_t* const seven_zip_password = u"p\u00e4ssw\u00f6rd\u5bc6";
inline const char* const seven_zip_key_power_19 =
    "1ffcc327a1663a5e9345f3e5c49bea0d1489d42d216a443996a2073f16a83530";
inline const char* const seven_zip_key_power_6 =
    "436c80e113c0708caa830ee0ef103d3f040028aa5a7a30cd1cfc9ec90ca95737";
// seven_zip_plain zero-padded, encrypted with the power-6 key and IV a0..af.
inline const char* const seven_zip_iv = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
inline const char* const seven_zip_plain = "The archiver's own AES path, checked under Wine. 0123456789abcdef";
inline const char* const seven_zip_cipher =
    "6e4209f8d8434f47eee3b55d5b7349e0d23942ded96b8397381f855adde5d084"
    "0b5c1b3a1b02ef8a6347ece7593dc4768a0012f4cbe7b8d6c7085697b8493b6c"
    "587475178576f306635edeff2b8ff299";

}  // namespace crypto_vectors
