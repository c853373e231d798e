/*
 * Deletes a registry value, or a key with everything below it, named by a GBK path under one of
 * the predefined roots. The path is split at its last single-byte backslash into key and value
 * name, and delete_registry_item tries the value before the key tree.
 */
#include <windows.h>

#include "platform/registry.h"
#include "platform/registry_path.h"
#include "platform/text.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/registry_roots.h"
#include "platform/win32/unique_handle.h"

namespace {

// A name that does not convert must never turn into the empty name, which would mean
// the default value or, for a key, the root itself.
bool convert(const Text& text, std::wstring& wide) {
  wide = gbk_to_wide(text);
  return text.empty() || !wide.empty();
}

}  // namespace

bool delete_registry_value(int root, const Text& path) {
  const HKEY root_handle = registry_root_key(root);
  if (!root_handle) return false;
  const std::int64_t split = find_last_single_byte(path, '\\');
  // The backslash goes to neither part; without one the value lies directly under the root.
  const Text key_path = split == not_found ? Text() : path.substr(0, static_cast<std::size_t>(split - 1));
  const Text value_name = split == not_found ? path : path.substr(static_cast<std::size_t>(split));
  std::wstring wide_key;
  std::wstring wide_name;
  // Either name failing to convert stops the deletion.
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
  // An empty wide path would make RegDeleteTreeW work on the root key itself, so a failed
  // conversion is refused.
  if (wide_path.empty()) return false;
  return RegDeleteTreeW(root_handle, wide_path.c_str()) == ERROR_SUCCESS;
}

bool delete_registry_item(int root, const Text& path) {
  return delete_registry_value(root, path) || delete_registry_key_tree(root, path);
}
