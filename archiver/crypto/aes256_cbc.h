#pragma once
// AES-256-CBC decryption without padding over the system's crypto library.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace archiver::crypto {

constexpr std::size_t aes_block_size = 16;
constexpr std::size_t aes256_key_size = 32;
using Aes256Key = std::array<std::uint8_t, aes256_key_size>;
using AesBlock = std::array<std::uint8_t, aes_block_size>;

class Aes256CbcDecryptor {
 public:
  Aes256CbcDecryptor(const Aes256Key& key, const AesBlock& iv);
  ~Aes256CbcDecryptor();
  Aes256CbcDecryptor(const Aes256CbcDecryptor&) = delete;
  Aes256CbcDecryptor& operator=(const Aes256CbcDecryptor&) = delete;

  // Decrypts in place; size is a multiple of the block size. Successive calls continue
  // one CBC chain.
  void decrypt(std::uint8_t* data, std::size_t size);

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

}  // namespace archiver::crypto
