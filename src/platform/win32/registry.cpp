#include "platform/registry.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/text.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

namespace {

struct RegistryValue {
  DWORD type = REG_NONE;
  Bytes data;
};

HKEY root_key(int root) {
  switch (root) {
    case registry_classes_root: return HKEY_CLASSES_ROOT;
    case registry_current_config: return HKEY_CURRENT_CONFIG;
    case registry_current_user: return HKEY_CURRENT_USER;
    case registry_local_machine: return HKEY_LOCAL_MACHINE;
    case registry_users: return HKEY_USERS;
    default: return nullptr;
  }
}

std::optional<RegistryValue> query_value(int root, const Text& path) {
  const HKEY root_handle = root_key(root);
  if (!root_handle) return std::nullopt;
  // The split is by characters: the trail byte of a Chinese character is no backslash.
  const std::int64_t split = find_last_single_byte(path, '\\');
  const Text key_path = split == not_found ? Text() : path.substr(0, static_cast<std::size_t>(split - 1));
  const Text value_name = split == not_found ? path : path.substr(static_cast<std::size_t>(split));

  HKEY opened = nullptr;
  if (RegOpenKeyExW(root_handle, gbk_to_wide(key_path).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    return std::nullopt;
  const UniqueRegistryKey key(opened);
  const std::wstring wide_name = gbk_to_wide(value_name);
  RegistryValue value;
  DWORD size = 0;
  for (;;) {
    LSTATUS status = RegQueryValueExW(key.get(), wide_name.c_str(), nullptr, &value.type,
                                      value.data.empty() ? nullptr : value.data.data(), &size);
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
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  if (!text.empty()) std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<std::uint8_t*>(text.data()));
  return text;
}

std::wstring expand_variables(const std::wstring& text) {
  std::wstring expanded(text.size() + 1, L'\0');
  for (;;) {
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    if (length == 0) return text;
    if (length <= expanded.size()) {
      expanded.resize(length - 1);
      return expanded;
    }
    expanded.resize(length);
  }
}

}  // namespace

Text read_registry_item_text(int root, const Text& path) {
  const auto value = query_value(root, path);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return {};
  std::wstring text = wide_data(value->data);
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
  if (text.empty() || text.back() != L'\0') text.push_back(L'\0');
  return to_bytes(wide_to_gbk(text));
}
