/*
 * Computes SHA-256 through the OpenSSL EVP digest interface, behind the same Sha256 class as the
 * CNG backend. update passes the whole size_t length in one call. finish also checks that the
 * reported digest length matches the array.
 */
#include <openssl/evp.h>

#include <new>

#include "crypto/crypto_failure.h"
#include "crypto/sha256.h"

namespace archiver::crypto {

struct Sha256::Backend {
  struct Free {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> ctx{EVP_MD_CTX_new()};
};

Sha256::Sha256() : backend_(std::make_unique<Backend>()) {
  // EVP_MD_CTX_new gives null when it cannot allocate.
  if (!backend_->ctx) throw std::bad_alloc();
  if (EVP_DigestInit_ex(backend_->ctx.get(), EVP_sha256(), nullptr) != 1)
    throw_crypto_failure("SHA-256 init");
}

Sha256::~Sha256() = default;

void Sha256::update(const std::uint8_t* data, std::size_t size) {
  if (EVP_DigestUpdate(backend_->ctx.get(), data, size) != 1) throw_crypto_failure("SHA-256 update");
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(backend_->ctx.get(), digest.data(), &length) != 1 || length != digest.size())
    throw_crypto_failure("SHA-256 final");
  return digest;
}

}  // namespace archiver::crypto
