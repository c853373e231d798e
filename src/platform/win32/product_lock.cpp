#include "platform/product_lock.h"

#include <windows.h>
#include <sddl.h>

#include <string>

namespace {

constexpr std::uint64_t fnv_offset = 14695981039346656037ull;
constexpr std::uint64_t fnv_prime = 1099511628211ull;
constexpr DWORD busy_poll_ms = 500;

// A name of fixed length whatever the product name holds (backslashes, any length).
std::wstring lock_name(const wchar_t* name_space, const Text& product_name) {
  std::uint64_t hash = fnv_offset;
  for (const char c : product_name) {
    const auto byte = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    hash = (hash ^ byte) * fnv_prime;
  }
  // Sixteen lower-case hex digits, spelt here rather than by the wide printf (11 KB).
  std::wstring digits(16, L'0');
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, hash >>= 4)
    *digit = L"0123456789abcdef"[hash & 0xF];
  return std::wstring(name_space) + L"LanzhouSetupProduct-" + digits;
}

// Every user may wait on it and release it (once owned), so runs of other users meet
// the same lock; none but the system and administrators may change it. The low
// integrity label lets a run of any integrity level open it.
constexpr wchar_t lock_security[] = L"D:(A;;0x00100001;;;WD)(A;;GA;;;SY)(A;;GA;;;BA)S:(ML;;NW;;;LW)";

HANDLE create_lock(const std::wstring& name) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(lock_security, SDDL_REVISION_1, &descriptor, nullptr))
    attributes.lpSecurityDescriptor = descriptor;
  const HANDLE mutex = CreateMutexW(&attributes, FALSE, name.c_str());
  const DWORD error = GetLastError();
  if (descriptor != nullptr) LocalFree(descriptor);
  SetLastError(error);
  return mutex;
}

}  // namespace

ProductLock::ProductLock(const Text& product_name, bool wait) {
  HANDLE mutex = create_lock(lock_name(L"Global\\", product_name));
  // Denied: a lock of that name made by someone whose rights keep this run out. It is
  // taken as held by another run until it can be opened.
  while (mutex == nullptr && GetLastError() == ERROR_ACCESS_DENIED) {
    if (!wait) return;
    Sleep(busy_poll_ms);
    mutex = create_lock(lock_name(L"Global\\", product_name));
  }
  // Where the global namespace is closed, the session's own must do.
  if (mutex == nullptr) mutex = create_lock(lock_name(L"Local\\", product_name));
  if (mutex == nullptr) {
    held_ = true;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  const DWORD result = WaitForSingleObject(mutex, wait ? INFINITE : 0);
  owned_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  held_ = owned_;
}

ProductLock::~ProductLock() {
  const auto mutex = reinterpret_cast<HANDLE>(handle_);
  if (mutex == nullptr) return;
  if (owned_) ReleaseMutex(mutex);
  CloseHandle(mutex);
}
