/*
 * Decrypts AES-256-CBC through Windows CNG. The constructor opens the AES provider, sets CBC
 * chaining and creates the key from the 32 key bytes. The Backend keeps the last ciphertext block
 * between calls, so each decrypt call continues the chain from the previous one. The destructor is
 * defaulted here, where Backend is complete.
 */
#include <cstring>

#include "crypto/aes256_cbc.h"
#include "crypto/cng_handles.h"

namespace archiver::crypto {

struct Aes256CbcDecryptor::Backend {
  CngAlgorithm algorithm;
  CngKey key;
  // Starts as the IV and is replaced after each step with the step's last ciphertext block.
  AesBlock chain{};  // the ciphertext block before the next one to decrypt
};

Aes256CbcDecryptor::Aes256CbcDecryptor(const Aes256Key& key, const AesBlock& iv)
    : backend_(std::make_unique<Backend>()) {
  check_cng(BCryptOpenAlgorithmProvider(backend_->algorithm.receive(), BCRYPT_AES_ALGORITHM,
                                        nullptr, 0),
            "open AES");
  // Chaining mode is set on the provider before the key is generated from it.
  check_cng(BCryptSetProperty(backend_->algorithm.get(), BCRYPT_CHAINING_MODE,
                              reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_CBC)),
                              sizeof(BCRYPT_CHAIN_MODE_CBC), 0),
            "AES CBC mode");
  check_cng(BCryptGenerateSymmetricKey(backend_->algorithm.get(), backend_->key.receive(), nullptr, 0,
                                       const_cast<PUCHAR>(key.data()),
                                       static_cast<ULONG>(key.size()), 0),
            "AES key");
  backend_->chain = iv;
}

Aes256CbcDecryptor::~Aes256CbcDecryptor() = default;

void Aes256CbcDecryptor::decrypt(std::uint8_t* data, std::size_t size) {
  if (size % aes_block_size != 0) throw_crypto_failure("AES input not whole blocks");
  // 1 GiB is a multiple of the block size, so every step covers whole blocks.
  constexpr std::size_t max_step = 1u << 30;  // CNG takes ULONG lengths
  while (size > 0) {
    const std::size_t step = size < max_step ? size : max_step;
    // The chain is carried here rather than trusting CNG to update the IV buffer.
    AesBlock iv = backend_->chain;
    // Decryption is in place and would overwrite this ciphertext block, so it is saved as the next
    // step's IV first.
    std::memcpy(backend_->chain.data(), data + step - aes_block_size, aes_block_size);
    ULONG written = 0;
    check_cng(BCryptDecrypt(backend_->key.get(), data, static_cast<ULONG>(step), nullptr, iv.data(),
                            static_cast<ULONG>(iv.size()), data, static_cast<ULONG>(step), &written, 0),
              "AES decrypt");
    if (written != step) throw_crypto_failure("AES decrypt length");
    data += step;
    size -= step;
  }
}

}  // namespace archiver::crypto
