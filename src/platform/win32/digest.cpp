// The digests come from the system's cryptography (CNG), never from code of our own.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "platform/digest.h"
#include "platform/win32/unique_handle.h"

namespace {

// A null provider handle counts as none; closing goes through BCryptCloseAlgorithmProvider.
struct AlgorithmTraits {
  using Raw = BCRYPT_ALG_HANDLE;
  static Raw invalid() { return nullptr; }
  static bool is_valid(Raw raw) { return raw != nullptr; }
  static void close(Raw raw) { BCryptCloseAlgorithmProvider(raw, 0); }
};

struct HashTraits {
  using Raw = BCRYPT_HASH_HANDLE;
  static Raw invalid() { return nullptr; }
  static bool is_valid(Raw raw) { return raw != nullptr; }
  static void close(Raw raw) { BCryptDestroyHash(raw); }
};

using UniqueAlgorithm = UniqueWin32Handle<AlgorithmTraits>;
using UniqueHash = UniqueWin32Handle<HashTraits>;

// A negative NTSTATUS is failure, and an empty handle is returned, which callers test before use.
UniqueAlgorithm open_algorithm(LPCWSTR name) {
  BCRYPT_ALG_HANDLE raw = nullptr;
  if (BCryptOpenAlgorithmProvider(&raw, name, nullptr, 0) < 0) return {};
  return UniqueAlgorithm(raw);
}

UniqueHash create_hash(const UniqueAlgorithm& algorithm) {
  BCRYPT_HASH_HANDLE raw = nullptr;
  if (BCryptCreateHash(algorithm.get(), &raw, nullptr, 0, nullptr, 0, 0) < 0) return {};
  return UniqueHash(raw);
}

// Opens the provider anew on every call, hashes the data and writes each digest byte as two
// lowercase hex digits, high nibble first, so byte 0xA3 gives "a3". Any failing step returns empty
// text. digest_length must equal the algorithm's output size for BCryptFinishHash to succeed.
Text hex_digest(LPCWSTR algorithm_name, ULONG digest_length, const Bytes& data) {
  const UniqueAlgorithm algorithm = open_algorithm(algorithm_name);
  if (!algorithm) return {};
  const UniqueHash hash = create_hash(algorithm);
  if (!hash) return {};
  // BCryptHashData takes a ULONG count; feed larger buffers in chunks.
  constexpr std::size_t chunk = 1u << 30;
  // Empty data skips the loop and still yields the digest of nothing; 3 GiB goes in as three
  // pieces of 1 GiB.
  for (std::size_t at = 0; at < data.size(); at += chunk) {
    const ULONG length = static_cast<ULONG>(std::min(chunk, data.size() - at));
    // The cast only satisfies the non-const parameter; the input is read, not changed.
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

// 128 and 256 bits; the hex text is 32 and 64 characters long.
constexpr ULONG md5_length = 16;
constexpr ULONG sha256_length = 32;

}  // namespace

Text md5_hex_digest(const Bytes& data) { return hex_digest(BCRYPT_MD5_ALGORITHM, md5_length, data); }

Text sha256_hex_digest(const Bytes& data) { return hex_digest(BCRYPT_SHA256_ALGORITHM, sha256_length, data); }
