/*
 * Decides whether an archive entry matches any pattern. Both names lose their leading and trailing
 * separators. Matching uses * and ?, folds ASCII case, and treats the two separators as one. A
 * pattern also selects an entry when it matches the part of the path before any separator, so a
 * folder pattern selects its contents.
 */
#include "extract/entry_selection.h"

namespace archiver {
namespace {

// Maps a backslash to a slash and A–Z to a–z, so 'Q' becomes 'q'; other characters are unchanged.
char16_t fold(char16_t c) {
  if (c == u'\\') return u'/';
  return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Iterative wildcard match with one backtrack point: linear in practice, never exponential.
bool wildcard_match(std::u16string_view pattern, std::u16string_view text) {
  std::size_t p = 0, t = 0, star = std::u16string_view::npos, resume = 0;
  while (t < text.size()) {
    // A ? consumes any single character, a separator included.
    if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      // Remembers the star and where the text stood, so a later mismatch can retry from there.
      star = p++;
      resume = t;
    } else if (star != std::u16string_view::npos) {
      // After a mismatch, the last star absorbs one more character. For "a*c" against "abc", the
      // star takes "b" and 'c' then matches.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

std::u16string_view trim_separators(std::u16string_view s) {
  while (!s.empty() && (s.back() == u'/' || s.back() == u'\\')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == u'/' || s.front() == u'\\')) s.remove_prefix(1);
  return s;
}

}  // namespace

bool entry_selected(std::u16string_view entry_name, const std::vector<std::u16string>& patterns) {
  if (patterns.empty()) return true;
  const std::u16string_view name = trim_separators(entry_name);
  for (const auto& raw : patterns) {
    const std::u16string_view pattern = trim_separators(raw);
    if (pattern == u"*" || wildcard_match(pattern, name)) return true;
    // A folder pattern: match it against each leading part of the path.
    for (std::size_t i = 0; i < name.size(); ++i)
      if ((name[i] == u'/' || name[i] == u'\\') && wildcard_match(pattern, name.substr(0, i))) return true;
  }
  return false;
}

}  // namespace archiver
