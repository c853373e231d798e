#include "extract/safe_entry_path.h"

#include <array>

#include "sevenzip/archive_database.h"

namespace archiver {
namespace {

constexpr std::uint32_t unix_type_mask = 0170000;
constexpr std::uint32_t unix_symlink_mode = 0120000;

char16_t upper_ascii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

bool equals_ascii_nocase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  return true;
}

// Windows maps these names to devices in every folder and with any extension.
bool is_reserved_device_name(std::u16string_view component) {
  std::u16string_view stem = component.substr(0, component.find(u'.'));
  while (!stem.empty() && (stem.back() == u' ' || stem.back() == u'.')) stem.remove_suffix(1);
  static constexpr std::array<std::u16string_view, 6> device_names = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
  for (auto name : device_names)
    if (equals_ascii_nocase(stem, name)) return true;
  if (stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9')
    return equals_ascii_nocase(stem.substr(0, 3), u"COM") || equals_ascii_nocase(stem.substr(0, 3), u"LPT");
  return false;
}

bool has_forbidden_character(std::u16string_view component) {
  for (char16_t c : component) {
    if (c < 0x20 || c == u':') return true;
#ifdef _WIN32
    if (c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*') return true;
#endif
  }
  return false;
}

// Windows drops a component's trailing dots and blanks, so "x." would land on "x" and
// ".. " on "..". Refused on every system: the native reader is the reference the
// Windows build is tested and fuzzed as, so both keep one rule.
bool windows_would_rewrite(std::u16string_view component) {
  const char16_t last = component.back();
  return last == u'.' || last == u' ';
}

}  // namespace

std::optional<std::vector<std::u16string>> safe_entry_components(std::u16string_view name) {
  if (name.empty() || name.front() == u'/' || name.front() == u'\\') return std::nullopt;
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of(u"/\\", start);
    if (end == std::u16string_view::npos) end = name.size();
    const std::u16string_view part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == u".") continue;
    if (part == u".." || windows_would_rewrite(part) || has_forbidden_character(part) ||
        is_reserved_device_name(part))
      return std::nullopt;
    parts.emplace_back(part);
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

bool is_link_attribute(std::uint32_t attributes) {
  if (attributes & attribute_reparse_point) return true;
  return (attributes & attribute_unix_extension) && ((attributes >> 16) & unix_type_mask) == unix_symlink_mode;
}

}  // namespace archiver
