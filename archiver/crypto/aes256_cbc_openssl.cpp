/*
 * Decrypts AES-256-CBC data in place through the OpenSSL EVP interface. The constructor loads the
 * key and IV once and turns padding off. Each decrypt call continues the CBC chain where the
 * previous call stopped, so data must arrive in stream order and in whole blocks.
 */
#include <openssl/evp.h>

#include <climits>
#include <new>

#include "crypto/aes256_cbc.h"
#include "crypto/crypto_failure.h"

namespace archiver::crypto {

struct Aes256CbcDecryptor::Backend {
  struct Free {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_CIPHER_CTX, Free> ctx{EVP_CIPHER_CTX_new()};
};

Aes256CbcDecryptor::Aes256CbcDecryptor(const Aes256Key& key, const AesBlock& iv)
    : backend_(std::make_unique<Backend>()) {
  EVP_CIPHER_CTX* ctx = backend_->ctx.get();
  // EVP_CIPHER_CTX_new gives null when it cannot allocate.
  if (ctx == nullptr) throw std::bad_alloc();
  if (EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx, 0) != 1)
    throw_crypto_failure("AES init");
}

Aes256CbcDecryptor::~Aes256CbcDecryptor() = default;

void Aes256CbcDecryptor::decrypt(std::uint8_t* data, std::size_t size) {
  if (size % aes_block_size != 0) throw_crypto_failure("AES input not whole blocks");
  // The EVP length is an int, so slices stay whole blocks under INT_MAX; with 16-byte blocks that
  // is 2147483632.
  constexpr std::size_t max_step = (INT_MAX / aes_block_size) * aes_block_size;
  while (size > 0) {
    const std::size_t step = size < max_step ? size : max_step;
    int written = 0;
    if (EVP_DecryptUpdate(backend_->ctx.get(), data, &written, data, static_cast<int>(step)) != 1 ||
        static_cast<std::size_t>(written) != step)
      throw_crypto_failure("AES decrypt");
    data += step;
    size -= step;
  }
}

}  // namespace archiver::crypto
