#pragma once
// Writes the registry list's values, and starts the registry editor's imports.
#include <cstdint>

#include "platform/bytes.h"
#include "platform/processes.h"
#include "platform/registry.h"

class RegistryWriter {
 public:
  bool write_text_value(const Text& key_path, const Text& value_name, const Text& text);
  // Every CRLF becomes one zero byte; no closing zeros are added.
  bool write_multi_text_value(const Text& key_path, const Text& value_name, const Text& text);
  bool write_expand_text_value(const Text& key_path, const Text& value_name, const Text& text);
  bool write_binary_value(const Text& key_path, const Text& value_name, const Bytes& data);
  bool write_dword_value(const Text& key_path, const Text& value_name, std::int32_t value);
  // Opens (creating) the key and sets the value with that type; false when either fails.
  bool write_registry_value(const Text& key_path, const Text& value_name, const Bytes& data,
                            std::uint32_t type);
  // Root name, backslash, sub key; only the four accepted root names open a key.
  RegistryKey open_registry_key_path(const Text& key_path, bool create);
  // The registry editor's silent import of the file, not waited for. The started editor
  // is handed back so that the caller can tell when the file is no longer read.
  StartedProcess import_reg_file(const Text& path);
};
