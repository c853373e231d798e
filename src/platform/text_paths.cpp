/*
 * Cuts paths and command texts at single-byte characters found with the character-stepping
 * searches of text.h; every position is 1-based.
 */
#include "platform/text_paths.h"

#include <algorithm>

#include "platform/text.h"

std::int64_t find_single_byte(const Text& text, char c, std::int64_t start) {
  std::size_t i = 0;
  while (i < text.size()) {
    // The scan starts at the text's beginning rather than at start so it stays aligned on
    // character boundaries.
    if (static_cast<std::int64_t>(i) + 1 >= start && text[i] == c) return static_cast<std::int64_t>(i) + 1;
    i += gbk_char_length(text, i);
  }
  return not_found;
}

Text get_file_extension(const Text& path) {
  const std::int64_t dot = find_last_single_byte(path, '.');
  if (dot == not_found) return {};
  // The 1-based dot position is also the 0-based index behind it: "a.txt" has its dot at 2 and
  // yields "txt".
  return path.substr(static_cast<std::size_t>(dot));
}

Text get_parent_directory(const Text& path) {
  const std::int64_t backslash = find_last_single_byte(path, '\\');
  if (backslash == not_found) return path;
  // For C:\a\b the last backslash is at 5, so the first four bytes C:\a remain.
  return path.substr(0, static_cast<std::size_t>(backslash - 1));
}

Text extract_text_between(const Text& text, std::int64_t p, std::int64_t e) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (p < 0 || p >= length || e <= 1) return {};
  const std::int64_t count = std::min(e - 1, length - p);
  return text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(count));
}

Text without_quotes(const Text& text) {
  Text result;
  result.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != '"'; });
  return result;
}

Text get_file_name(const Text& path) {
  const std::int64_t backslash = find_last_single_byte(path, '\\');
  if (backslash == not_found) return path;
  return path.substr(static_cast<std::size_t>(backslash));
}

Text strip_trailing_backslash(const Text& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}
