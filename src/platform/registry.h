#pragma once
// Reading registry values as the window runtime does: a root number and a path whose
// part behind its last backslash is the value name (a trailing backslash reads the
// key's default value). Each build reads its own registry view.
#include <cstdint>

#include "platform/bytes.h"

enum RegistryRoot : int {
  registry_classes_root = 1,
  registry_current_config = 2,
  registry_current_user = 3,
  registry_local_machine = 4,
  registry_users = 5,
};

// A REG_SZ value, or a REG_EXPAND_SZ value with its variables expanded; empty when the
// root, key or value is missing or the value is of another type.
Text read_registry_item_text(int root, const Text& path);

// The value's bytes as the ANSI functions give them: binary and number types raw,
// text types as GBK with their terminating zero. Empty when missing.
Bytes read_registry_item_bytes(int root, const Text& path);

// The writes. A 32-bit build on 64-bit Windows reaches HKLM\SOFTWARE through the 32-bit
// view (Wow6432Node), as the system's own release build does; the x86_64 build writes
// the native view. No view flag is ever passed.

// Registry value types as the system numbers them.
constexpr std::uint32_t registry_type_none = 0;
constexpr std::uint32_t registry_type_text = 1;         // REG_SZ
constexpr std::uint32_t registry_type_expand_text = 2;  // REG_EXPAND_SZ
constexpr std::uint32_t registry_type_binary = 3;       // REG_BINARY
constexpr std::uint32_t registry_type_dword = 4;        // REG_DWORD
constexpr std::uint32_t registry_type_multi_text = 7;   // REG_MULTI_SZ

// The window runtime's write: the path is split at its last backslash into key and
// value name, the key opened for writing or created with every missing level. A text
// is stored as REG_SZ including its terminating zero, bytes as REG_BINARY.
[[nodiscard]] bool write_registry_item(int root, const Text& path, const Text& text);
[[nodiscard]] bool write_registry_item(int root, const Text& path, const Bytes& data);

// An open registry key; closed when it goes out of scope.
class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(std::uintptr_t raw) : raw_(raw) {}
  RegistryKey(RegistryKey&& other) noexcept : raw_(other.release()) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  bool is_valid() const { return raw_ != 0; }
  std::uintptr_t raw() const { return raw_; }
  std::uintptr_t release();

 private:
  std::uintptr_t raw_ = 0;
};

// The sub key of the root, opened for setting values; with create, every missing level
// is created. Invalid when the root is unknown or the call fails.
[[nodiscard]] RegistryKey open_registry_key(int root, const Text& sub_key, bool create);

// Sets the value as RegSetValueExA would: the text types (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ) are taken as GBK bytes and stored as their UTF-16 form, exactly as
// long (no terminator added); every other type is stored byte for byte.
[[nodiscard]] bool set_registry_value(const RegistryKey& key, const Text& value_name, std::uint32_t type,
                        const Bytes& data);

// The window runtime's delete: the value named by the text after the path's last
// backslash is deleted from the key the text before it names; when that fails, the key
// the whole path names goes with all it holds, unless it is a root or a key right below
// one (is_deletable_registry_key). True when something was deleted.
[[nodiscard]] bool delete_registry_item(int root, const Text& path);

// Its two halves, for a caller that decides between them: the value alone (true when it
// was deleted), and the key with all it holds (refused for a root and a key right below
// one; true when the key was deleted).
[[nodiscard]] bool delete_registry_value(int root, const Text& path);
[[nodiscard]] bool delete_registry_key_tree(int root, const Text& key_path);
