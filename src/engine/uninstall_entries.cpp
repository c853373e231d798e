/*
 * Applies the removal's text rules to uninst.ini's contents: progress percentages, a registry
 * line's root number and path, shortcut values and record sections split into lists, and the
 * command line of an uninstall-time command.
 */
#include "engine/uninstall_entries.h"

#include <array>

#include "engine/command_list_entries.h"
#include "engine/engine_texts.h"
#include "package/data_ini_texts.h"
#include "package/named_section.h"
#include "platform/registry.h"
#include "platform/text_paths.h"
#include "platform/text_values.h"

namespace {

constexpr double percent_scale = 100.0;

struct RootName {
  const Text* name;
  int root;
};

}  // namespace

std::int32_t removal_percent(std::int32_t k, std::int32_t n) {
  // A zero or negative count gives 0 rather than a division by zero.
  if (n <= 0) return 0;
  // Example: k 1 and n 3 give 0.333… times 100.0, that is 33.33…, truncated to 33.
  return static_cast<std::int32_t>(static_cast<double>(k) / static_cast<double>(n) * percent_scale);
}

int registry_line_root(const Text& line) {
  // Table order: HKEY_CURRENT_CONFIG is tried before HKEY_CURRENT_USER.
  const std::array<RootName, 5> roots = {{{&root_name_classes, registry_classes_root},
                                          {&root_name_current_config, registry_current_config},
                                          {&root_name_current_user, registry_current_user},
                                          {&root_name_local_machine, registry_local_machine},
                                          {&root_name_users, registry_users}}};
  for (const RootName& entry : roots)
    if (find_text(line, *entry.name) == 1) return entry.root;
  return 0;
}

Text registry_line_path(const Text& line) {
  const std::int64_t backslash = find_single_byte(line, '\\');
  if (backslash == not_found) return {};
  return extract_text_between(line, backslash, static_cast<std::int64_t>(line.size()));
}

TextArray split_shortcut_value(const Text& value) { return split_text(value, list_separator); }

TextArray record_section_lines(const Bytes& record, const Text& section_name) {
  Bytes content;
  // A record without this section gives an empty list.
  if (!read_named_section(record, to_bytes(section_name), content)) return {};
  return split_text(to_text(content), line_break);
}

Text uninstall_command_text(const Text& external, const Text& command, const Text& install_directory) {
  if (is_empty_command(command)) return {};
  // As written, like an after-extraction command: quoting the whole line would make its
  // arguments part of the program's name, and nothing would start.
  if (is_true_text(external)) return command;
  // Example: install directory C:\App and command "tool.exe /x" give "C:\App"\tool.exe /x.
  return "\"" + install_directory + "\"\\" + command;
}
