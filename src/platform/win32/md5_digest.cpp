// The digest comes from the system's cryptography (CNG), never from code of our own.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

#include "platform/digest.h"

namespace {

// An MD5 digest is 16 bytes, so the hex text is always 32 characters.
constexpr ULONG md5_length = 16;

// Opens the MD5 provider and closes it when the object goes; a failed open leaves the handle null,
// which callers check through get().
class AlgorithmHandle {
 public:
  AlgorithmHandle() {
    if (BCryptOpenAlgorithmProvider(&handle_, BCRYPT_MD5_ALGORITHM, nullptr, 0) < 0) handle_ = nullptr;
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

// Hash object made from an open provider, null on failure. Declared after the provider in
// md5_hex_digest, so it is destroyed first.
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

}  // namespace

// Any failure gives empty text, never a partial digest.
Text md5_hex_digest(const Bytes& data) {
  const AlgorithmHandle algorithm;
  if (!algorithm.get()) return {};
  const HashHandle hash(algorithm.get());
  if (!hash.get()) return {};
  // BCryptHashData takes a ULONG count; feed larger buffers in pieces.
  constexpr std::size_t piece = 1u << 30;
  // A 3 GiB buffer goes in as three 1 GiB pieces.
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const ULONG length = static_cast<ULONG>(std::min(piece, data.size() - at));
    if (BCryptHashData(hash.get(), const_cast<PUCHAR>(data.data() + at), length, 0) < 0) return {};
  }
  UCHAR digest[md5_length];
  if (BCryptFinishHash(hash.get(), digest, md5_length, 0) < 0) return {};
  static const char hex[] = "0123456789abcdef";
  Text text;
  // Each byte becomes two lowercase hex digits, high half first: 0x3C gives "3c".
  for (UCHAR byte : digest) {
    text += hex[byte >> 4];
    text += hex[byte & 0x0F];
  }
  return text;
}
