/*
 * Computes SHA-256 through Windows CNG. The constructor opens the algorithm provider and creates a
 * hash object from it. update feeds data in slices, and finish writes the digest.
 */
#include "crypto/cng_handles.h"
#include "crypto/sha256.h"

namespace archiver::crypto {

// The hash is declared after the algorithm, so it is destroyed before the provider it was created
// from.
struct Sha256::Backend {
  CngAlgorithm algorithm;
  CngHash hash;
};

Sha256::Sha256() : backend_(std::make_unique<Backend>()) {
  check_cng(BCryptOpenAlgorithmProvider(backend_->algorithm.receive(), BCRYPT_SHA256_ALGORITHM,
                                        nullptr, 0),
            "open SHA-256");
  // No object buffer: CNG allocates it (Windows 7 and later).
  check_cng(BCryptCreateHash(backend_->algorithm.get(), backend_->hash.receive(), nullptr, 0,
                             nullptr, 0, 0),
            "create SHA-256");
}

Sha256::~Sha256() = default;

void Sha256::update(const std::uint8_t* data, std::size_t size) {
  // 1 << 30 fits a 32-bit ULONG; a 3 GiB buffer, for example, goes in three calls.
  constexpr std::size_t max_step = 1u << 30;  // CNG takes ULONG lengths
  while (size > 0) {
    const std::size_t step = size < max_step ? size : max_step;
    // BCryptHashData takes a non-const pointer, hence the cast.
    check_cng(BCryptHashData(backend_->hash.get(), const_cast<PUCHAR>(data),
                             static_cast<ULONG>(step), 0),
              "SHA-256 update");
    data += step;
    size -= step;
  }
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  // The buffer length must equal the SHA-256 output length, or the call fails.
  check_cng(BCryptFinishHash(backend_->hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0),
            "SHA-256 final");
  return digest;
}

}  // namespace archiver::crypto
