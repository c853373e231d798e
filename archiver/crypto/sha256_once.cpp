/*
 * Hashes one buffer in a single call through the incremental Sha256 class.
 */
#include "crypto/sha256.h"

namespace archiver::crypto {

Sha256Digest sha256(const std::uint8_t* data, std::size_t size) {
  Sha256 hash;
  hash.update(data, size);
  return hash.finish();
}

}  // namespace archiver::crypto
