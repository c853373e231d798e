/*
 * Parses the setup program's command text into an ExtractCommand. The text is split into tokens,
 * and the verb decides whether folders are kept. Each later token is read as a switch, the archive
 * path, a target directory or an entry pattern, checked in that order. Names go from GBK to
 * UTF-16, and paths get their separators adjusted before storing. Every rejected form throws
 * ArchiveError(bad_command) through bad.
 */
#include "command/extract_command.h"

#include "command/command_tokens.h"
#include "core/archive_error.h"
#include "core/text_codec.h"

namespace archiver {
namespace {

[[noreturn]] void bad(const char* what) { throw ArchiveError(ErrorKind::bad_command, what); }

bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII letters fold to lower case; other bytes, GBK ones included, must match exactly.
    if (x >= 'A' && x <= 'Z') x = char(x + 32);
    if (y >= 'A' && y <= 'Z') y = char(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

// Natively the caller's backslashes become slashes, so Windows-style texts work on Linux.
std::u16string to_os_path(std::u16string path) {
#ifndef _WIN32
  for (auto& c : path)
    if (c == u'\\') c = u'/';
#endif
  return path;
}

std::u16string without_trailing_separators(std::u16string path) {
  // A drive root keeps its backslash ("C:\"), the file-system root its slash.
  while (path.size() > 1 && is_separator(path.back()) && !(path.size() == 3 && path[1] == u':')) path.pop_back();
  return path;
}

}  // namespace

ExtractCommand parse_extract_command(std::string_view gbk_text) {
  const auto tokens = split_command_tokens(gbk_text);
  if (!tokens) bad("a quote is not closed");
  if (tokens->empty()) bad("empty command");
  ExtractCommand cmd;
  const std::string& verb = (*tokens)[0];
  if (equals_nocase(verb, "x")) cmd.keep_paths = true;
  else if (equals_nocase(verb, "e")) cmd.keep_paths = false;
  else bad("unknown command word");

  bool have_archive = false, have_target = false, switches_done = false, select_all = false;
  for (std::size_t i = 1; i < tokens->size(); ++i) {
    const std::string& t = (*tokens)[i];
    // A lone "-" ends in the unknown-switch error. After "--", even tokens that start with '-' are
    // names.
    if (!switches_done && t.size() >= 1 && t[0] == '-') {
      if (t == "--") switches_done = true;
      else if (equals_nocase(t, "-hide")) continue;  // the library never shows a window
      else if (equals_nocase(t, "-y")) cmd.overwrite = true;
      else if (equals_nocase(t, "-r")) continue;     // matching is recursive anyway
      else if (t.size() >= 2 && (t[1] == 'p' || t[1] == 'P')) cmd.password = gbk_to_utf16(t.substr(2));
      else if (t.size() >= 2 && (t[1] == 'o' || t[1] == 'O')) {
        if (have_target) bad("two target directories");
        cmd.target_dir = without_trailing_separators(to_os_path(gbk_to_utf16(t.substr(2))));
        have_target = true;
      } else bad("unknown switch");
      continue;
    }
    if (t.empty()) bad("empty name");
    std::u16string text = gbk_to_utf16(t);
    if (!have_archive) {
      cmd.archive_path = to_os_path(std::move(text));
      have_archive = true;
    } else if (is_separator(text.back()) && !have_target) {
      cmd.target_dir = without_trailing_separators(to_os_path(std::move(text)));
      have_target = true;
    } else if (text == u"*") {
      select_all = true;
    } else {
      cmd.patterns.push_back(std::move(text));
    }
  }
  if (!have_archive) bad("no archive named");
  // An empty pattern list selects every entry, so "*" overrides any other pattern.
  if (select_all) cmd.patterns.clear();
  if (cmd.target_dir.empty()) cmd.target_dir.push_back(u'.');
  return cmd;
}

}  // namespace archiver
