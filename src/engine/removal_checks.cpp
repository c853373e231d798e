/*
 * Decides whether names and paths taken from the uninstall record may be acted on. Each path is
 * reduced to a volume followed by ASCII-folded components, so the path checks compare lists rather
 * than raw text. When that reduction refuses a form, the path checks answer false. Text is walked
 * one GBK character at a time, so only single-byte characters are ever tested as separators, dots,
 * colons or letters.
 */
#include "engine/removal_checks.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/text.h"

namespace {

using Components = std::vector<Text>;

// Only a to z change; every other byte, including those at or above 0x80, is returned as it is.
char fold_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// ASCII letters upper-cased; double-byte characters kept as they are.
Text folded(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A double-byte character is copied whole, so a trail byte that falls in the a to z range is
    // not upper-cased.
    const std::size_t length = gbk_char_length(text, i);
    if (length == 1) {
      out += fold_ascii(text[i]);
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_device_name(const Text& name) {
  Text base = folded(name);
  // The extension and any blanks before it are cut off, so "com1.txt" becomes COM1 and "nul .x"
  // becomes NUL.
  const std::size_t dot = base.find('.');
  if (dot != Text::npos) base.resize(dot);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static const std::array<const char*, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  for (const char* device : plain)
    if (base == device) return true;
  // One digit after COM or LPT makes a device name, so LPT0 counts while COM10, with five letters,
  // does not.
  if (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0))
    return base[3] >= '0' && base[3] <= '9';
  return false;
}

// Splits at single-byte separators; nullopt when a component is refused.
std::optional<Components> split_components(const Text& rest) {
  Components components;
  Text current;
  auto finish = [&]() -> bool {
    // Empty components, from a leading or doubled separator, and "." components are dropped. For
    // example, "a\\.\b" yields A and B.
    if (current.empty() || current == ".") {
      current.clear();
      return true;
    }
    // ".." is refused rather than resolved, so a path can never climb out of a directory.
    if (current == "..") return false;
    // Any colon past the drive refuses the path, as in "file:stream".
    if (current.find(':') != Text::npos) return false;
    while (!current.empty() && (current.back() == '.' || current.back() == ' ')) current.pop_back();
    // A component made only of dots and blanks, such as "..." or ". .", is empty once trimmed and
    // is refused.
    if (current.empty()) return false;
    components.push_back(folded(current));
    current.clear();
    return true;
  };
  for (std::size_t i = 0; i < rest.size();) {
    const std::size_t length = gbk_char_length(rest, i);
    // Only a single-byte slash or backslash splits the text; a 0x5C trail byte stays inside its
    // component.
    if (length == 1 && is_separator(rest[i])) {
      if (!finish()) return std::nullopt;
    } else {
      current.append(rest, i, length);
    }
    i += length;
  }
  // The text after the last separator is finished here too. A trailing separator leaves it empty,
  // and it is dropped.
  if (!finish()) return std::nullopt;
  return components;
}

// The volume ("C:" or "\\SERVER\SHARE", folded) followed by the components; nullopt for
// a path that is not full or that holds a refused component.
std::optional<Components> full_path_components(const Text& path) {
  const bool drive_letter = path.size() >= 2 &&
                            ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                            path[1] == ':';
  // "D:" is how a drive root reads once its backslash is stripped, as an install
  // directory's is.
  if (drive_letter && path.size() == 2) return Components{Text{fold_ascii(path[0]), ':'}};
  // A drive path becomes its letter and colon followed by the rest, so "C:\a/b" gives C:, A, B. A
  // drive-relative form such as "C:a" falls through to nullopt.
  if (drive_letter && is_separator(path[2])) {
    std::optional<Components> rest = split_components(path.substr(3));
    if (!rest) return std::nullopt;
    rest->insert(rest->begin(), Text{fold_ascii(path[0]), ':'});
    return rest;
  }
  // In a UNC path the first two components, server and share, join into one volume. For example,
  // "\\srv\sh\x" gives \\SRV\SH and X.
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    // The "\\?\" and "\\.\" prefixes are refused before splitting.
    if (path.size() >= 3 && (path[2] == '?' || path[2] == '.')) return std::nullopt;
    std::optional<Components> rest = split_components(path.substr(2));
    // A server name without a share has no volume, so it is refused.
    if (!rest || rest->size() < 2) return std::nullopt;
    const Text volume = "\\\\" + (*rest)[0] + "\\" + (*rest)[1];
    rest->erase(rest->begin(), rest->begin() + 2);
    rest->insert(rest->begin(), volume);
    return rest;
  }
  return std::nullopt;
}

}  // namespace

bool is_plain_file_name(const Text& name) {
  // Any "..", even inside a name such as "a..b", is refused.
  if (name.empty() || name.find("..") != Text::npos) return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = gbk_char_length(name, i);
    if (length == 1) {
      const auto byte = static_cast<unsigned char>(name[i]);
      // Control bytes and DEL cannot be part of a file name.
      if (byte < 0x20 || byte == 0x7F) return false;
      if (Text("\\/:*?\"<>|").find(name[i]) != Text::npos) return false;
      if (is_gbk_lead_byte(byte)) return false;  // a lead byte with nothing behind it
    }
    i += length;
  }
  // The device check runs last, on a name that has passed every byte check.
  return !is_device_name(name);
}

bool lies_inside_directory(const Text& path, const Text& directory) {
  const std::optional<Components> inner = full_path_components(path);
  const std::optional<Components> outer = full_path_components(directory);
  // The path must have more components than the directory, so a directory never lies inside
  // itself. For example, "C:\a\b" inside "c:\A" compares C:, A, B with C:, A and is true.
  if (!inner || !outer || inner->size() <= outer->size()) return false;
  for (std::size_t i = 0; i < outer->size(); ++i)
    if ((*inner)[i] != (*outer)[i]) return false;
  return true;
}

bool same_full_path(const Text& a, const Text& b) {
  const std::optional<Components> first = full_path_components(a);
  const std::optional<Components> second = full_path_components(b);
  // Both paths must be accepted, so two refused paths never count as the same.
  return first && second && *first == *second;
}

bool is_shortcut_file_path(const Text& path) {
  constexpr std::size_t suffix_length = 4;
  // Only the last four bytes are folded and compared, and the path must be longer than that, so
  // ".lnk" alone is false.
  return path.size() > suffix_length && folded(path.substr(path.size() - suffix_length)) == ".LNK";
}

// find_last_single_byte is used so that a trail byte of 0x5C is not taken for a backslash.
bool is_single_key_name(const Text& name) { return !name.empty() && find_last_single_byte(name, '\\') == not_found; }
