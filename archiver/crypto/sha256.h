#pragma once
// SHA-256 over the system's crypto library (CNG on Windows, libcrypto elsewhere).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace archiver::crypto {

constexpr std::size_t sha256_size = 32;
using Sha256Digest = std::array<std::uint8_t, sha256_size>;

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(const std::uint8_t* data, std::size_t size);
  // Ends the hash; the object is not used afterwards.
  Sha256Digest finish();

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
};

Sha256Digest sha256(const std::uint8_t* data, std::size_t size);

}  // namespace archiver::crypto
