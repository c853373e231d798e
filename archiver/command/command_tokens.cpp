#include "command/command_tokens.h"

namespace archiver {

// GBK trail bytes are 0x40 and above, so blanks and quotes are never part of a character.
std::optional<std::vector<std::string>> split_command_tokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  bool in_token = false;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      in_token = true;
      // Inside quotes a doubled quote is one quote of the text. A backslash is never an
      // escape: "C:\dir\" is C:\dir\ followed by the closing quote.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (in_token) tokens.push_back(std::move(current));
      current.clear();
      in_token = false;
    } else {
      current += c;
      in_token = true;
    }
  }
  if (quoted) return std::nullopt;
  if (in_token) tokens.push_back(std::move(current));
  return tokens;
}

}  // namespace archiver
