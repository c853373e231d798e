/*
 * Keeps the last four derived keys, matched on cycle power, salt and password, in a process-wide
 * array guarded by one mutex. A lookup scans every used slot. On a miss the key is derived
 * unlocked and stored in the next slot in turn, replacing the oldest entry.
 */
#include "codecs/aes_key_cache.h"

#include <array>
#include <mutex>

namespace archiver {
namespace {

constexpr std::size_t cache_entries = 4;

struct CachedKey {
  bool used = false;
  unsigned cycles_power = 0;
  std::vector<std::uint8_t> salt;
  std::u16string password;
  crypto::Aes256Key key{};
};

std::mutex key_cache_mutex;
std::array<CachedKey, cache_entries> key_cache;
std::size_t next_cache_slot = 0;

}  // namespace

crypto::Aes256Key cached_aes_key(const AesCoderProperties& properties, const std::u16string& password) {
  {
    const std::lock_guard lock(key_cache_mutex);
    for (const CachedKey& entry : key_cache)
      if (entry.used && entry.cycles_power == properties.cycles_power && entry.salt == properties.salt &&
          entry.password == password)
        return entry.key;
  }
  // Derived outside the lock: another thread's lookup need not wait for it.
  const crypto::Aes256Key key = derive_aes_key(properties, password);
  const std::lock_guard lock(key_cache_mutex);
  CachedKey& slot = key_cache[next_cache_slot];
  next_cache_slot = (next_cache_slot + 1) % cache_entries;
  // Two threads that miss on the same inputs both derive the key and both store it, so one key can
  // fill two slots.
  slot = {true, properties.cycles_power, properties.salt, password, key};
  return key;
}

}  // namespace archiver
