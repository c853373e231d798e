#pragma once
// Splits a command text as a command line: blanks separate, double quotes group and
// are removed, and a quote may open inside a token (-p"secret"). Inside quotes two
// quotes stand for one ("pass""word" is pass"word); backslashes are plain characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archiver {

// Nothing when a quote is left open.
std::optional<std::vector<std::string>> split_command_tokens(std::string_view text);

}  // namespace archiver
