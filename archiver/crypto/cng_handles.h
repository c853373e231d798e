/*
 * Holds CNG handles in non-copyable owners. A handle starts null and is filled by a BCrypt open or
 * create call through receive(). It is closed on destruction only if one was received. check_cng
 * turns a failing NTSTATUS into the crypto failure exception.
 */
#pragma once
// Owners of the CNG handles; each closes its handle with the call that matches it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <bcrypt.h>

#include "crypto/crypto_failure.h"

namespace archiver::crypto {

template <typename Handle, NTSTATUS(WINAPI* close)(Handle)>
class CngHandle {
 public:
  CngHandle() = default;
  ~CngHandle() {
    if (handle_ != nullptr) close(handle_);
  }
  CngHandle(const CngHandle&) = delete;
  CngHandle& operator=(const CngHandle&) = delete;

  Handle get() const { return handle_; }
  // Use this only while the owner is empty: a handle already held is overwritten without being
  // closed.
  Handle* receive() { return &handle_; }

 private:
  Handle handle_ = nullptr;
};

// Adapts the two-argument close call to the one-handle signature the template expects, passing
// flags 0.
inline NTSTATUS WINAPI close_algorithm(BCRYPT_ALG_HANDLE handle) {
  return BCryptCloseAlgorithmProvider(handle, 0);
}

using CngAlgorithm = CngHandle<BCRYPT_ALG_HANDLE, close_algorithm>;
using CngKey = CngHandle<BCRYPT_KEY_HANDLE, BCryptDestroyKey>;
using CngHash = CngHandle<BCRYPT_HASH_HANDLE, BCryptDestroyHash>;

inline void check_cng(NTSTATUS status, const char* what) {
  if (!BCRYPT_SUCCESS(status)) throw_crypto_failure(what);
}

}  // namespace archiver::crypto
