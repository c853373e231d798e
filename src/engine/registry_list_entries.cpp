/*
 * Reads the registry list's numbered entries from its named sections and prepares each one for
 * writing. read_registry_entry pulls entry n's five sections. registry_value_data turns the data
 * bytes into the value to store, according to the type word. Its reference parameter keeps the
 * last known type between calls, so callers must pass the same variable for every entry, in list
 * order. uninstall_registry_line and parse_registry_key_path both work on the entry's path text.
 */
#include "engine/registry_list_entries.h"

#include <algorithm>
#include <string>

#include "engine/engine_texts.h"
#include "package/named_section.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/text_values.h"

namespace {

const Text line_end = "\r\n";

Bytes section(const Bytes& list, const Text& name) {
  Bytes content;
  read_named_section(list, to_bytes(name), content);
  return content;
}

// The decimal number goes directly after the name: with n = 3, the name plus "3" is the section
// that is read.
Bytes numbered_section(const Bytes& list, const Text& name, std::int32_t n) {
  return section(list, name + std::to_string(n));
}

// Binary data may be written with commas and blanks between the hex pairs. For example, "0a, 1b"
// becomes "0a1b" before it is decoded.
Text without_separators(Text text) {
  std::erase_if(text, [](char c) { return c == ',' || c == ' '; });
  return text;
}

}  // namespace

// The value is cast to unsigned first, so negative values keep their bit pattern. For example,
// 0x12345678 gives 78 56 34 12, and -1 gives FF FF FF FF.
Bytes little_endian_dword(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

std::int32_t registry_entry_count(const Bytes& list) {
  // Bounded as the counted lists of data.ini are: a hostile count must not loop for ever.
  return counted_list_length(to_text(section(list, registry_list_count_section)));
}

RegistryEntry read_registry_entry(const Bytes& list, std::int32_t n) {
  RegistryEntry entry;
  entry.path = to_text(numbered_section(list, registry_list_path_section, n));
  entry.type = to_text(numbered_section(list, registry_list_type_section, n));
  entry.data = numbered_section(list, registry_list_data_section, n);
  entry.remove_at_uninstall = to_text(numbered_section(list, registry_list_remove_section, n));
  entry.value_name = to_text(numbered_section(list, registry_list_name_section, n));
  return entry;
}

bool is_reg_file_entry(const RegistryEntry& entry) { return entry.type == type_word_file; }

RegistryValueData registry_value_data(const RegistryEntry& entry, std::uint32_t& type_number) {
  // Only the three known type words set type_number. Any other word leaves it as the earlier entry
  // set it.
  if (entry.type == type_word_text) {
    type_number = registry_type_text;
  } else if (entry.type == type_word_binary) {
    type_number = registry_type_binary;
    return {type_number, decode_hex_text(without_separators(to_text(entry.data)))};
  } else if (entry.type == type_word_dword) {
    type_number = registry_type_dword;
    return {type_number, little_endian_dword(text_to_int(to_text(entry.data)))};
  }
  // The text type and unknown type words both keep the data bytes unchanged. For example, a binary
  // entry followed by one with an unknown word writes the second entry's raw bytes as binary.
  return {type_number, entry.data};
}

// For example, path "HKEY_CURRENT_USER\Software\X" with value name "v" gives
// "HKEY_CURRENT_USER\Software\X\v" followed by CRLF.
Text uninstall_registry_line(const RegistryEntry& entry) { return entry.path + "\\" + entry.value_name + line_end; }

std::optional<RegistryKeyPath> parse_registry_key_path(const Text& path) {
  const std::int64_t backslash = find_text(path, "\\");
  // A bare root name with no backslash after it yields nothing, so no key is opened for it.
  if (backslash == not_found) return std::nullopt;
  const Text root_name = path.substr(0, static_cast<std::size_t>(backslash - 1));
  const Text sub_key = path.substr(static_cast<std::size_t>(backslash));
  if (root_name == root_name_classes) return RegistryKeyPath{registry_classes_root, sub_key};
  if (root_name == root_name_current_user) return RegistryKeyPath{registry_current_user, sub_key};
  if (root_name == root_name_local_machine) return RegistryKeyPath{registry_local_machine, sub_key};
  if (root_name == root_name_users) return RegistryKeyPath{registry_users, sub_key};
  return std::nullopt;
}
