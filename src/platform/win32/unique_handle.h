#pragma once
// Owners for the kernel and search handles the Win32 layer opens, so that no call
// site closes a handle by hand.
#include <windows.h>

#include <utility>

template <typename Traits>
class UniqueWin32Handle {
 public:
  using Raw = typename Traits::Raw;

  UniqueWin32Handle() = default;
  explicit UniqueWin32Handle(Raw raw) : raw_(raw) {}
  UniqueWin32Handle(UniqueWin32Handle&& other) noexcept : raw_(other.release()) {}
  UniqueWin32Handle& operator=(UniqueWin32Handle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueWin32Handle(const UniqueWin32Handle&) = delete;
  UniqueWin32Handle& operator=(const UniqueWin32Handle&) = delete;
  ~UniqueWin32Handle() { reset(); }

  bool is_valid() const { return Traits::is_valid(raw_); }
  explicit operator bool() const { return is_valid(); }
  Raw get() const { return raw_; }
  Raw release() { return std::exchange(raw_, Traits::invalid()); }
  void reset(Raw raw = Traits::invalid()) {
    if (Traits::is_valid(raw_)) Traits::close(raw_);
    raw_ = raw;
  }

 private:
  Raw raw_ = Traits::invalid();
};

// CreateFileW and friends: INVALID_HANDLE_VALUE on failure.
struct KernelHandleTraits {
  using Raw = HANDLE;
  static Raw invalid() { return INVALID_HANDLE_VALUE; }
  static bool is_valid(Raw raw) { return raw != INVALID_HANDLE_VALUE && raw != nullptr; }
  static void close(Raw raw) { CloseHandle(raw); }
};

// FindFirstFileW: closed with FindClose, not CloseHandle.
struct FindHandleTraits {
  using Raw = HANDLE;
  static Raw invalid() { return INVALID_HANDLE_VALUE; }
  static bool is_valid(Raw raw) { return raw != INVALID_HANDLE_VALUE && raw != nullptr; }
  static void close(Raw raw) { FindClose(raw); }
};

// Memory the system allocated with LocalAlloc (CommandLineToArgvW, FormatMessageW).
template <typename Pointer>
struct LocalMemoryTraits {
  using Raw = Pointer;
  static Raw invalid() { return nullptr; }
  static bool is_valid(Raw raw) { return raw != nullptr; }
  static void close(Raw raw) { LocalFree(reinterpret_cast<HLOCAL>(raw)); }
};

using UniqueHandle = UniqueWin32Handle<KernelHandleTraits>;
using UniqueFindHandle = UniqueWin32Handle<FindHandleTraits>;
template <typename Pointer>
using UniqueLocalMemory = UniqueWin32Handle<LocalMemoryTraits<Pointer>>;

// Registry keys from RegOpenKeyExW and RegCreateKeyExW.
struct RegistryKeyTraits {
  using Raw = HKEY;
  static Raw invalid() { return nullptr; }
  static bool is_valid(Raw raw) { return raw != nullptr; }
  static void close(Raw raw) { RegCloseKey(raw); }
};

using UniqueRegistryKey = UniqueWin32Handle<RegistryKeyTraits>;
