#include "command/command_tokens.h"

namespace archiver {

// GBK trail bytes are 0x40 and above, so blanks and quotes are never part of a character.
std::optional<std::vector<std::string>> split_command_tokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::string current;
  bool in_token = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      in_token = true;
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
