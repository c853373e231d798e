/*
 * All typed writes go through write_registry_value, which parses the key path, opens the key with
 * creation allowed and sets the value. Each typed method only converts its input to bytes and
 * picks the type number. The import starts the registry editor on the file and returns without
 * waiting.
 */
#include "engine/registry_writer.h"

#include "engine/engine_texts.h"
#include "engine/registry_list_entries.h"
#include "platform/text.h"

bool RegistryWriter::write_text_value(const Text& key_path, const Text& value_name, const Text& text) {
  return write_registry_value(key_path, value_name, to_bytes(text), registry_type_text);
}

bool RegistryWriter::write_multi_text_value(const Text& key_path, const Text& value_name, const Text& text) {
  // For example, "a\r\nb" is stored as the three bytes a, zero, b.
  return write_registry_value(key_path, value_name, to_bytes(replace_text(text, "\r\n", Text(1, '\0'))),
                              registry_type_multi_text);
}

bool RegistryWriter::write_expand_text_value(const Text& key_path, const Text& value_name, const Text& text) {
  return write_registry_value(key_path, value_name, to_bytes(text), registry_type_expand_text);
}

bool RegistryWriter::write_binary_value(const Text& key_path, const Text& value_name, const Bytes& data) {
  return write_registry_value(key_path, value_name, data, registry_type_binary);
}

bool RegistryWriter::write_dword_value(const Text& key_path, const Text& value_name, std::int32_t value) {
  // The same four-byte little-endian layout as the list's dword entries, so -1 is stored as FF FF
  // FF FF.
  return write_registry_value(key_path, value_name, little_endian_dword(value), registry_type_dword);
}

bool RegistryWriter::write_registry_value(const Text& key_path, const Text& value_name, const Bytes& data,
                                          std::uint32_t type) {
  const RegistryKey key = open_registry_key_path(key_path, true);
  // The value is set only when the key opened, so a path that cannot be parsed or opened gives
  // false without any write.
  return key.is_valid() && set_registry_value(key, value_name, type, data);
}

RegistryKey RegistryWriter::open_registry_key_path(const Text& key_path, bool create) {
  const auto parsed = parse_registry_key_path(key_path);
  // A path that parse_registry_key_path rejects gets a default RegistryKey, which
  // write_registry_value then tests with is_valid.
  if (!parsed) return {};
  return open_registry_key(parsed->root, parsed->sub_key, create);
}

StartedProcess RegistryWriter::import_reg_file(const Text& path) {
  const Text editor = registry_editor_path();
  // With no editor path known, no process is started and an empty StartedProcess goes back to the
  // caller.
  if (editor.empty()) return {};
  // The editor path and the file path are each wrapped in plain double quotes, with the import
  // switch between them.
  return start_command_line("\"" + editor + "\"" + registry_import_switch + "\"" + path + "\"", show_mode_normal);
}
