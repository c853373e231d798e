/*
 * Checks GBK paths and shortcut names byte by byte. A lead byte must pair with a valid trail byte,
 * an install directory must start with a drive letter and colon and hold no folder made only of
 * dots, and a shortcut name must avoid separators, reserved characters and device names.
 * Double-byte characters are stepped over whole, so a trail byte equal to a separator is never
 * read as one.
 */
#include "package/path_checks.h"

#include "platform/text.h"

namespace {

bool is_gbk_trail_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_dot_name(const Text& part) { return part == "." || part == ".."; }

// "." and "..", and longer runs of dots, which Windows reads as no folder at all.
bool is_dots_only(const Text& part) { return !part.empty() && part.find_first_not_of('.') == Text::npos; }

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the part before the first dot counts, with trailing spaces trimmed and letters upper-cased:
// "com1 .txt" becomes "com1 ", then "COM1", and matches.
bool is_device_name(const Text& name) {
  Text stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = upper_ascii(c);
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (stem == device) return true;
  // Only the digits 1 to 9 qualify, so COM0 and LPT0 are not device names here.
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
         stem[3] <= '9';
}

}  // namespace

bool is_whole_gbk(const Text& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_gbk_lead_byte(static_cast<unsigned char>(text[i]))) continue;
    // A lead byte that is last, or that is followed by a byte outside the trail range, makes the
    // text fail.
    if (i + 1 == text.size() || !is_gbk_trail_byte(static_cast<unsigned char>(text[i + 1]))) return false;
    ++i;
  }
  return true;
}

bool is_install_directory(const Text& path) {
  // "C:" alone passes as a drive root, while "C:foo" fails at its third byte.
  if (!is_whole_gbk(path) || path.size() < 2 || !is_ascii_letter(path[0]) || path[1] != ':') return false;
  if (path.size() == 2) return true;
  if (path[2] != '\\') return false;
  // The folders, split at single-byte separators only: a trail byte may be 0x5C.
  Text part;
  // Running on to i == size closes the last folder, so "C:\a\.." fails on its final part; an empty
  // part, as in "C:\a\\b", is not dots only and passes.
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      if (is_dots_only(part)) return false;
      part.clear();
      continue;
    }
    const std::size_t length = gbk_char_length(path, i);
    part.append(path, i, length);
    // gbk_char_length sets the step, so a two-byte character joins the part whole.
    i += length - 1;
  }
  return true;
}

bool is_shortcut_name(const Text& name) {
  if (!is_whole_gbk(name) || is_dot_name(name)) return false;
  for (std::size_t i = 0; i < name.size(); i += gbk_char_length(name, i)) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // The loop steps by character, so only lead bytes and single bytes are compared with the
    // control range and the forbidden set.
    if (byte < 0x20 || byte == 0x7F || Text("\\/:*?\"<>|").find(name[i]) != Text::npos) return false;
  }
  return !is_device_name(name);
}
