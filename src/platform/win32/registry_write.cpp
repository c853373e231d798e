/*
 * Writes registry values and opens or creates keys. write_item splits the GBK path into key and
 * value name, opens the key with creation allowed, and hands the open handle to a store routine.
 * write_registry_item supplies one routine that stores text as REG_SZ and one that stores bytes as
 * REG_BINARY. RegistryKey owns the handle and closes it on destruction or when a move replaces it.
 */
#include <windows.h>

#include <string>
#include <utility>

#include "platform/registry.h"
#include "platform/text.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/registry_roots.h"

namespace {

bool is_text_type(std::uint32_t type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

bool set_value(HKEY key, const Text& value_name, DWORD type, const BYTE* data, std::size_t size) {
  // Sizes above a DWORD are refused rather than cut short.
  if (size > MAXDWORD) return false;
  return RegSetValueExW(key, gbk_to_wide(value_name).c_str(), 0, type, data, static_cast<DWORD>(size)) ==
         ERROR_SUCCESS;
}

// Key and value name as the runtime splits them: at the last backslash, never at the
// trail byte of a Chinese character.
std::pair<Text, Text> split_value_path(const Text& path) {
  const std::int64_t split = find_last_single_byte(path, '\\');
  if (split == not_found) return {Text(), path};
  // The backslash goes to neither part; with none, the whole path is the value name under the root
  // key.
  return {path.substr(0, static_cast<std::size_t>(split - 1)), path.substr(static_cast<std::size_t>(split))};
}

template <typename Store>
bool write_item(int root, const Text& path, Store store) {
  const auto [key_path, value_name] = split_value_path(path);
  const RegistryKey key = open_registry_key(root, key_path, true);
  return key.is_valid() && store(reinterpret_cast<HKEY>(key.raw()), value_name);
}

}  // namespace

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
  if (this != &other) {
    // The displaced key goes to old and is closed when the block ends.
    RegistryKey old(std::exchange(raw_, other.release()));
  }
  return *this;
}

RegistryKey::~RegistryKey() {
  if (raw_ != 0) RegCloseKey(reinterpret_cast<HKEY>(raw_));
}

std::uintptr_t RegistryKey::release() { return std::exchange(raw_, 0); }

RegistryKey open_registry_key(int root, const Text& sub_key, bool create) {
  const HKEY root_handle = registry_root_key(root);
  if (!root_handle) return {};
  const std::wstring wide_sub_key = gbk_to_wide(sub_key);
  HKEY opened = nullptr;
  // Both branches ask for set and query access; a created key is non-volatile, so it outlasts a
  // restart.
  const LSTATUS status =
      create ? RegCreateKeyExW(root_handle, wide_sub_key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &opened, nullptr)
             : RegOpenKeyExW(root_handle, wide_sub_key.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &opened);
  if (status != ERROR_SUCCESS) return {};
  return RegistryKey(reinterpret_cast<std::uintptr_t>(opened));
}

bool set_registry_value(const RegistryKey& key, const Text& value_name, std::uint32_t type,
                        const Bytes& data) {
  if (!key.is_valid()) return false;
  const auto handle = reinterpret_cast<HKEY>(key.raw());
  if (!is_text_type(type)) return set_value(handle, value_name, type, data.data(), data.size());
  // The ANSI function converts exactly the bytes given, zeros included.
  const std::wstring wide = gbk_to_wide(Text(data.begin(), data.end()));
  // No terminator is appended, so a text value ends in a zero only when data brought one.
  return set_value(handle, value_name, type, reinterpret_cast<const BYTE*>(wide.data()),
                   wide.size() * sizeof(wchar_t));
}

bool write_registry_item(int root, const Text& path, const Text& text) {
  return write_item(root, path, [&](HKEY key, const Text& value_name) {
    const std::wstring wide = gbk_to_wide(text);
    // The size counts the terminating zero: "ab" becomes 6 bytes.
    return set_value(key, value_name, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                     (wide.size() + 1) * sizeof(wchar_t));
  });
}

bool write_registry_item(int root, const Text& path, const Bytes& data) {
  return write_item(root, path, [&](HKEY key, const Text& value_name) {
    // Bytes go in as given, an empty value included.
    return set_value(key, value_name, REG_BINARY, data.data(), data.size());
  });
}
