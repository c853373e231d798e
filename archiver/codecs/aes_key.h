#pragma once
// The 7zAES coder's properties and its key derivation from the password.
#include <cstdint>
#include <string>
#include <vector>

#include "crypto/aes256_cbc.h"

namespace archiver {

struct AesCoderProperties {
  unsigned cycles_power = 0;  // the key hashes 2^cycles_power rounds
  std::vector<std::uint8_t> salt;
  crypto::AesBlock iv{};
};

// Throws data_error on malformed properties, unsupported_method on a derivation too
// costly to be legitimate.
AesCoderProperties parse_aes_properties(const std::vector<std::uint8_t>& properties);

// SHA-256 over 2^cycles_power rounds of salt, UTF-16LE password and a 64-bit
// little-endian round counter; the reserved power 0x3F means salt and password
// themselves, zero-padded.
crypto::Aes256Key derive_aes_key(const AesCoderProperties& properties, const std::u16string& password);

}  // namespace archiver
