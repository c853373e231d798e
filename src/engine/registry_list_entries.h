#pragma once
// Entries of the package's registry list (VUQREG.db): named sections num, REGpath n,
// REGtype n, REGdata n, REGoff n and REGname n.
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

struct RegistryEntry {
  Text path;  // root name, backslash, sub key
  Text type;  // the type word
  Bytes data;
  Text remove_at_uninstall;  // "真": deleted again at removal
  Text value_name;
};

// The number the section num holds; 0 when it is missing or no number.
std::int32_t registry_entry_count(const Bytes& list);

// Entry n (1-based); missing sections read as empty.
RegistryEntry read_registry_entry(const Bytes& list, std::int32_t n);

bool is_reg_file_entry(const RegistryEntry& entry);

// The value to write. type_number carries the type from entry to entry: an unknown
// type word takes the nearest earlier known one (0 before any).
struct RegistryValueData {
  std::uint32_t type = 0;
  Bytes data;
};
RegistryValueData registry_value_data(const RegistryEntry& entry, std::uint32_t& type_number);

// The 4 bytes of a REG_DWORD, least significant first.
Bytes little_endian_dword(std::int32_t value);

// The entry's line in the record's 卸载注册表 section, CRLF included.
Text uninstall_registry_line(const RegistryEntry& entry);

// Root number and sub key of a key path; nothing for a root name outside the four
// accepted ones (HKEY_CURRENT_CONFIG is not among them) or a path without backslash.
struct RegistryKeyPath {
  int root = 0;
  Text sub_key;
};
std::optional<RegistryKeyPath> parse_registry_key_path(const Text& path);
