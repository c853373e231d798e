/*
 * Reads, writes and deletes registry values named by GBK paths, where the last backslash separates
 * the key from the value name. Writes go through open_registry_key, which creates a missing key
 * and wraps the handle in a RegistryKey that closes it. Reads go through query_value, which opens
 * the key for query only and returns the value's type and raw bytes. Text is converted from GBK to
 * wide before storing and back when read. Deleting an item tries the value first and falls back to
 * the whole key tree.
 */
#include "platform/registry.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/registry_path.h"
#include "platform/text.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/registry_roots.h"
#include "platform/win32/unique_handle.h"

namespace {

// Key and value name as the runtime splits them: at the last backslash, never at the
// trail byte of a Chinese character.
std::pair<Text, Text> split_value_path(const Text& path) {
  // The backslash itself goes to neither part; with none, the whole path is a value name directly
  // under the root key.
  const std::int64_t split = find_last_single_byte(path, '\\');
  if (split == not_found) return {Text(), path};
  return {path.substr(0, static_cast<std::size_t>(split - 1)), path.substr(static_cast<std::size_t>(split))};
}

struct RegistryValue {
  DWORD type = REG_NONE;
  Bytes data;
};

std::optional<RegistryValue> query_value(int root, const Text& path) {
  const HKEY root_handle = registry_root_key(root);
  if (!root_handle) return std::nullopt;
  const auto [key_path, value_name] = split_value_path(path);

  HKEY opened = nullptr;
  if (RegOpenKeyExW(root_handle, gbk_to_wide(key_path).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    return std::nullopt;
  const UniqueRegistryKey key(opened);
  const std::wstring wide_name = gbk_to_wide(value_name);
  RegistryValue value;
  // The first call has no buffer and only learns the size; a value of zero bytes is returned from
  // that call at once.
  DWORD size = 0;
  for (;;) {
    LSTATUS status = RegQueryValueExW(key.get(), wide_name.c_str(), nullptr, &value.type,
                                      value.data.empty() ? nullptr : value.data.data(), &size);
    // Success counts only once a buffer was supplied. Example: a 10-byte value gives success with
    // size 10 on the first pass, the buffer grows to 10, the second pass fills it, and the resize
    // trims to what was written.
    if (status == ERROR_SUCCESS && (!value.data.empty() || size == 0)) {
      value.data.resize(size);
      return value;
    }
    // The value may grow between the two calls: ask again with the size it has now.
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return std::nullopt;
    value.data.resize(size);
  }
}

bool is_text_type(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

std::wstring wide_data(const Bytes& data) {
  // Length in whole wide characters; an odd trailing byte is dropped.
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  if (!text.empty()) std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<std::uint8_t*>(text.data()));
  return text;
}

std::wstring expand_variables(const std::wstring& text) {
  std::wstring expanded(text.size() + 1, L'\0');
  for (;;) {
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    // On failure the text is kept unexpanded.
    if (length == 0) return text;
    // The returned length counts the terminating zero. Example: "%X%" expanding to 20 characters
    // returns 21 from the 4-character buffer, the buffer grows to 21, and the next pass fits and
    // keeps 20.
    if (length <= expanded.size()) {
      expanded.resize(length - 1);
      return expanded;
    }
    expanded.resize(length);
  }
}

bool set_value(HKEY key, const Text& value_name, DWORD type, const BYTE* data, std::size_t size) {
  // RegSetValueExW takes a DWORD size, so larger data is refused rather than cut short.
  if (size > MAXDWORD) return false;
  return RegSetValueExW(key, gbk_to_wide(value_name).c_str(), 0, type, data, static_cast<DWORD>(size)) ==
         ERROR_SUCCESS;
}

template <typename Store>
bool write_item(int root, const Text& path, Store store) {
  const auto [key_path, value_name] = split_value_path(path);
  // Opened with creation allowed, so a missing key is made; it is closed when this returns.
  const RegistryKey key = open_registry_key(root, key_path, true);
  return key.is_valid() && store(reinterpret_cast<HKEY>(key.raw()), value_name);
}

// A name that does not convert must never turn into the empty name, which would mean
// the default value or, for a key, the root itself.
bool convert(const Text& text, std::wstring& wide) {
  wide = gbk_to_wide(text);
  // Only an empty input may yield an empty name.
  return text.empty() || !wide.empty();
}

}  // namespace

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
  if (this != &other) {
    // old takes the key held so far and closes it when this block ends, after this object has
    // taken the other's.
    RegistryKey old(std::exchange(raw_, other.release()));
  }
  return *this;
}

RegistryKey::~RegistryKey() {
  if (raw_ != 0) RegCloseKey(reinterpret_cast<HKEY>(raw_));
}

// Ownership passes to the caller, who must then close the key.
std::uintptr_t RegistryKey::release() { return std::exchange(raw_, 0); }

RegistryKey open_registry_key(int root, const Text& sub_key, bool create) {
  const HKEY root_handle = registry_root_key(root);
  if (!root_handle) return {};
  const std::wstring wide_sub_key = gbk_to_wide(sub_key);
  HKEY opened = nullptr;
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
  // Non-text types are stored byte for byte.
  if (!is_text_type(type)) return set_value(handle, value_name, type, data.data(), data.size());
  // The ANSI function converts exactly the bytes given, zeros included.
  const std::wstring wide = gbk_to_wide(Text(data.begin(), data.end()));
  // The size is the converted text alone with nothing appended, so the stored value ends in a zero
  // only when data brought one.
  return set_value(handle, value_name, type, reinterpret_cast<const BYTE*>(wide.data()),
                   wide.size() * sizeof(wchar_t));
}

bool write_registry_item(int root, const Text& path, const Text& text) {
  return write_item(root, path, [&](HKEY key, const Text& value_name) {
    const std::wstring wide = gbk_to_wide(text);
    // The size counts the terminating zero: "ab" is stored as 6 bytes.
    return set_value(key, value_name, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                     (wide.size() + 1) * sizeof(wchar_t));
  });
}

bool write_registry_item(int root, const Text& path, const Bytes& data) {
  return write_item(root, path, [&](HKEY key, const Text& value_name) {
    return set_value(key, value_name, REG_BINARY, data.data(), data.size());
  });
}

Text read_registry_item_text(int root, const Text& path) {
  const auto value = query_value(root, path);
  // REG_MULTI_SZ and non-text types read as empty text.
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return {};
  std::wstring text = wide_data(value->data);
  // Stored text may lack a terminator or carry more after it, so it is cut at the first zero.
  const std::size_t zero = text.find(L'\0');
  if (zero != std::wstring::npos) text.resize(zero);
  if (value->type == REG_EXPAND_SZ) text = expand_variables(text);
  return wide_to_gbk(text);
}

Bytes read_registry_item_bytes(int root, const Text& path) {
  const auto value = query_value(root, path);
  if (!value) return {};
  if (!is_text_type(value->type)) return value->data;
  std::wstring text = wide_data(value->data);
  // A zero is appended only when the stored data ends without one; inner zeros, as in
  // REG_MULTI_SZ, stay.
  if (text.empty() || text.back() != L'\0') text.push_back(L'\0');
  return to_bytes(wide_to_gbk(text));
}

bool delete_registry_value(int root, const Text& path) {
  const HKEY root_handle = registry_root_key(root);
  if (!root_handle) return false;
  const auto [key_path, value_name] = split_value_path(path);
  std::wstring wide_key;
  std::wstring wide_name;
  if (!convert(key_path, wide_key) || !convert(value_name, wide_name)) return false;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root_handle, wide_key.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) return false;
  const UniqueRegistryKey key(opened);
  return RegDeleteValueW(key.get(), wide_name.c_str()) == ERROR_SUCCESS;
}

bool delete_registry_key_tree(int root, const Text& key_path) {
  const HKEY root_handle = registry_root_key(root);
  if (!root_handle || !is_deletable_registry_key(key_path)) return false;
  const std::wstring wide_path = gbk_to_wide(key_path);
  // A path that fails to convert is refused rather than passed on as empty, which would make
  // RegDeleteTreeW act on the root key itself.
  if (wide_path.empty()) return false;
  return RegDeleteTreeW(root_handle, wide_path.c_str()) == ERROR_SUCCESS;
}

bool delete_registry_item(int root, const Text& path) {
  // The whole path is tried as a value first; only when that fails is it taken as a key and
  // removed with everything below it.
  return delete_registry_value(root, path) || delete_registry_key_tree(root, path);
}
