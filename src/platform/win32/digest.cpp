// The digests come from the system's cryptography (CNG), never from code of our own.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "platform/digest.h"

namespace {

class AlgorithmHandle {
 public:
  explicit AlgorithmHandle(LPCWSTR algorithm) {
    if (BCryptOpenAlgorithmProvider(&handle_, algorithm, nullptr, 0) < 0) handle_ = nullptr;
  }
  ~AlgorithmHandle() {
    if (handle_) BCryptCloseAlgorithmProvider(handle_, 0);
  }
  AlgorithmHandle(const AlgorithmHandle&) = delete;
  AlgorithmHandle& operator=(const AlgorithmHandle&) = delete;
  BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

class HashHandle {
 public:
  explicit HashHandle(BCRYPT_ALG_HANDLE algorithm) {
    if (BCryptCreateHash(algorithm, &handle_, nullptr, 0, nullptr, 0, 0) < 0) handle_ = nullptr;
  }
  ~HashHandle() {
    if (handle_) BCryptDestroyHash(handle_);
  }
  HashHandle(const HashHandle&) = delete;
  HashHandle& operator=(const HashHandle&) = delete;
  BCRYPT_HASH_HANDLE get() const { return handle_; }

 private:
  BCRYPT_HASH_HANDLE handle_ = nullptr;
};

Text hex_digest(LPCWSTR algorithm_name, ULONG digest_length, const Bytes& data) {
  const AlgorithmHandle algorithm(algorithm_name);
  if (!algorithm.get()) return {};
  const HashHandle hash(algorithm.get());
  if (!hash.get()) return {};
  // BCryptHashData takes a ULONG count; feed larger buffers in chunks.
  constexpr std::size_t chunk = 1u << 30;
  for (std::size_t at = 0; at < data.size(); at += chunk) {
    const ULONG length = static_cast<ULONG>(std::min(chunk, data.size() - at));
    if (BCryptHashData(hash.get(), const_cast<PUCHAR>(data.data() + at), length, 0) < 0) return {};
  }
  std::vector<UCHAR> digest(digest_length);
  if (BCryptFinishHash(hash.get(), digest.data(), digest_length, 0) < 0) return {};
  static const char hex[] = "0123456789abcdef";
  Text text;
  for (UCHAR byte : digest) {
    text += hex[byte >> 4];
    text += hex[byte & 0x0F];
  }
  return text;
}

constexpr ULONG md5_length = 16;
constexpr ULONG sha256_length = 32;

}  // namespace

Text md5_hex_digest(const Bytes& data) { return hex_digest(BCRYPT_MD5_ALGORITHM, md5_length, data); }

Text sha256_hex_digest(const Bytes& data) { return hex_digest(BCRYPT_SHA256_ALGORITHM, sha256_length, data); }
