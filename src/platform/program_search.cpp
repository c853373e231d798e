#include "platform/program_search.h"

namespace {

constexpr char quote = '"';
constexpr char path_separator = ';';
const Text default_extension = ".exe";

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_slash(char c) { return c == '\\' || c == '/'; }
bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:\" becomes "C:": a name is always joined with a "\" of its own. A last byte 5C
// that is the trail of a character stays.
Text without_trailing_slashes(Text folder) {
  while (!folder.empty() && (folder.back() == '/' ||
                             find_last_single_byte(folder, '\\') == static_cast<std::int64_t>(folder.size())))
    folder.pop_back();
  return folder;
}

Text without_quotes(const Text& text) {
  Text out;
  for (char c : text)
    if (c != quote) out += c;
  return out;
}

}  // namespace

Text command_line_program(const Text& command_line) {
  // Quotes and blanks never occur as trail bytes of GBK: a plain search is whole-character.
  if (!command_line.empty() && command_line.front() == quote) {
    const std::size_t closing = command_line.find(quote, 1);
    return closing == Text::npos ? command_line.substr(1) : command_line.substr(1, closing - 1);
  }
  std::size_t end = 0;
  while (end < command_line.size() && !is_blank(command_line[end])) ++end;
  return command_line.substr(0, end);
}

bool is_full_program_path(const Text& name) {
  if (name.size() >= 3 && is_drive_letter(name[0]) && name[1] == ':' && is_slash(name[2])) return true;
  return name.size() >= 3 && is_slash(name[0]) && is_slash(name[1]) && !is_slash(name[2]);
}

Text program_search_name(const Text& name) {
  // A backslash may be the trail byte of a GBK character; a colon or a slash never is.
  if (name.empty() || name.find(':') != Text::npos || name.find('/') != Text::npos ||
      find_last_single_byte(name, '\\') != not_found)
    return {};
  // The extension is what follows the last dot; a name ending in a dot has none but
  // keeps it, as CreateProcess does.
  if (find_last_single_byte(name, '.') != not_found) return name;
  return name + default_extension;
}

TextArray program_search_folders(const Text& system_folder, const Text& windows_folder,
                                 const Text& path_variable) {
  TextArray folders;
  const auto add = [&folders](const Text& folder) {
    // "C:" alone, without its "\", is the current folder of drive C.
    if (is_full_program_path(folder)) folders.push_back(without_trailing_slashes(folder));
  };
  add(system_folder);
  add(windows_folder);
  for (const Text& entry : split_text(path_variable, Text(1, path_separator))) add(without_quotes(entry));
  return folders;
}
