/*
 * Builds the new file bytes for one key write from a single scan and a splice into a copy: the
 * matching key's line is replaced from its name to its last non-blank byte, a new key is inserted
 * where the first section of the name ends, or a new section is appended.
 */
#include "platform/profile_update.h"

#include <string_view>

#include "platform/profile_syntax.h"

namespace {

constexpr std::string_view line_break = "\r\n";

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

Bytes splice(const Bytes& file, std::size_t from, std::size_t to, std::string_view text) {
  Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(from));
  append(out, text);
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(to), file.end());
  return out;
}

std::size_t offset_in(const Bytes& file, std::string_view part) {
  // Valid only for views pointing into file, as the scanner's names do.
  return static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(part.data()) - file.data());
}

}  // namespace

std::optional<Bytes> update_profile_text(const Bytes& file, const Text& section, const Text& key,
                                         const Text& value) {
  const std::string_view section_name = clean_profile_name(section);
  const std::string_view key_name = clean_profile_name(key);
  if (section_name.empty() || key_name.empty()) return std::nullopt;

  ProfileLineScanner scanner(file);
  ProfileLine line;
  bool inside = false;     // within the first section of the name
  bool found_section = false;
  std::size_t insert_at = 0;  // behind the section's last non-blank line
  bool insert_needs_break = false;
  while (scanner.next(line)) {
    if (line.kind == ProfileLineKind::section) {
      if (inside) break;
      if (!found_section && profile_names_equal(line.name, section_name)) {
        inside = found_section = true;
        insert_at = line.next;
        // Only a last line without terminator has next equal to end; the new entry then needs a
        // CRLF before it.
        insert_needs_break = line.next == line.end;
      }
      continue;
    }
    // Blank lines leave insert_at where it was, so a new key goes before the blank lines closing
    // the section.
    if (!inside || line.kind == ProfileLineKind::blank) continue;
    if (profile_names_equal(line.name, key_name)) {
      // The key keeps its spelling in the file; the rest of the line is the new value.
      const std::size_t name_start = offset_in(file, line.name);
      Text rewritten(line.name);
      rewritten += '=';
      rewritten += value;
      // Leading and trailing blanks and the terminator stay: "  Key = old  " becomes "  Key=new
      // ". A key line without "=" matches too.
      return splice(file, name_start, line.content_end, rewritten);
    }
    insert_at = line.next;
    insert_needs_break = line.next == line.end;
  }

  Text entry(key_name);
  entry += '=';
  entry += value;
  entry += line_break;
  if (found_section) {
    Text added = insert_needs_break ? Text(line_break) + entry : entry;
    return splice(file, insert_at, insert_at, added);
  }
  Bytes out = file;
  // An empty file gets no leading line break.
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') append(out, line_break);
  append(out, "[");
  append(out, section_name);
  append(out, "]");
  append(out, line_break);
  append(out, entry);
  return out;
}
