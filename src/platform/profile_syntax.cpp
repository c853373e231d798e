/*
 * Splits profile bytes into lines one call at a time: ProfileLineScanner::next finds where the
 * line ends, trims its blanks and sorts it into blank, section header or entry, giving names and
 * values as views into the scanned Bytes, which must outlive the scanner and its lines. Name
 * comparison and hashing both go through folded_char, so they fold exactly the same characters.
 */
#include "platform/profile_syntax.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace {

constexpr unsigned char line_feed = '\n';
constexpr unsigned char carriage_return = '\r';
constexpr unsigned char section_open = '[';
constexpr char section_close = ']';
constexpr unsigned char name_value_separator = '=';

std::string_view view_of(const Bytes& file, std::size_t from, std::size_t to) {
  std::string_view view(reinterpret_cast<const char*>(file.data()) + from, to - from);
  // A zero byte ends the text, as it ends the strings of the profile functions.
  const std::size_t zero = view.find('\0');
  return zero == std::string_view::npos ? view : view.substr(0, zero);
}

// One GBK character as a code: single bytes as themselves with ASCII letters in lower
// case, pairs as lead * 256 + trail, never folded.
struct FoldedChar {
  unsigned code;
  std::size_t length;
};

FoldedChar folded_char(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  // A lead byte with nothing after it counts as a single byte, so a name that ends inside a pair
  // still compares and hashes the same way everywhere.
  if (is_gbk_lead_byte(byte) && i + 1 < text.size())
    return {byte * 256u + static_cast<unsigned char>(text[i + 1]), 2};
  if (byte >= 'A' && byte <= 'Z') return {byte + 0x20u, 1};
  return {byte, 1};
}

}  // namespace

std::size_t ProfileLineScanner::line_end(std::size_t from) {
  const std::uint8_t* data = file_.data();
  const std::size_t size = file_.size();
  // Once no LF is left, later lines split at CR without searching for LF again: a, CR, b, LF, c,
  // CR, d gives the lines "a CR b", "c" and "d".
  if (!no_line_feed_left_) {
    const void* hit = std::memchr(data + from, line_feed, size - from);
    if (hit) return static_cast<const std::uint8_t*>(hit) - data;
    no_line_feed_left_ = true;
  }
  const void* hit = std::memchr(data + from, carriage_return, size - from);
  return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data) : size;
}

bool ProfileLineScanner::next(ProfileLine& line) {
  if (position_ >= file_.size()) return false;
  line = ProfileLine{};
  line.start = position_;
  line.end = line_end(position_);
  // A last line without terminator has end equal to the file size, so next equals end; the writer
  // relies on that to add a line break.
  line.next = std::min(file_.size(), line.end + 1);
  position_ = line.next;

  std::size_t first = line.start;
  std::size_t last = line.end;
  while (first < last && is_profile_blank(file_[first])) ++first;
  while (last > first && is_profile_blank(file_[last - 1])) --last;
  line.content_end = last;
  if (first == last) return true;

  if (file_[first] == section_open) {
    // The last "]" that is a character of its own, not the trail byte of a pair.
    const std::string_view inner(reinterpret_cast<const char*>(file_.data()) + first + 1, last - first - 1);
    const Text inner_text(inner);
    // The position is counted from 1 within the text after "[", so first + close is the "]"
    // itself: in "[ab]" close is 3 and the name is bytes 1 to 2.
    const std::int64_t close = find_last_single_byte(inner_text, section_close);
    // A line starting with "[" but holding no single-byte "]" falls through to an entry, so "[abc"
    // is a key of that name.
    if (close != not_found) {
      line.kind = ProfileLineKind::section;
      std::size_t name_start = first + 1;
      std::size_t name_end = first + static_cast<std::size_t>(close);
      while (name_start < name_end && is_profile_blank(file_[name_start])) ++name_start;
      while (name_end > name_start && is_profile_blank(file_[name_end - 1])) --name_end;
      line.name = view_of(file_, name_start, name_end);
      return true;
    }
  }

  line.kind = ProfileLineKind::entry;
  const auto* begin = file_.data() + first;
  // Only the first "=" splits, so later ones stay in the value; a line starting with "=" gives a
  // key with an empty name.
  const void* equals = std::memchr(begin, name_value_separator, last - first);
  if (!equals) {
    line.name = view_of(file_, first, last);
    return true;
  }
  std::size_t name_end = static_cast<const std::uint8_t*>(equals) - file_.data();
  std::size_t value_start = name_end + 1;
  while (name_end > first && is_profile_blank(file_[name_end - 1])) --name_end;
  while (value_start < last && is_profile_blank(file_[value_start])) ++value_start;
  line.name = view_of(file_, first, name_end);
  line.has_value = true;
  line.value = view_of(file_, value_start, last);
  return true;
}

std::string_view clean_profile_name(std::string_view name) {
  const std::size_t zero = name.find('\0');
  if (zero != std::string_view::npos) name = name.substr(0, zero);
  std::size_t first = 0;
  while (first < name.size() && static_cast<unsigned char>(name[first]) <= 0x20) ++first;
  std::size_t last = name.size();
  while (last > first && is_profile_blank(static_cast<unsigned char>(name[last - 1]))) --last;
  return name.substr(first, last - first);
}

bool profile_names_equal(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const FoldedChar x = folded_char(a, i);
    const FoldedChar y = folded_char(b, j);
    if (x.code != y.code) return false;
    i += x.length;
    j += y.length;
  }
  // Both texts must run out together, so "ab" against "abc" is unequal.
  return i == a.size() && j == b.size();
}

std::uint64_t profile_name_hash(std::string_view name) {
  constexpr std::uint64_t fnv_offset = 14695981039346656037ull;
  constexpr std::uint64_t fnv_prime = 1099511628211ull;
  std::uint64_t hash = fnv_offset;
  for (std::size_t i = 0; i < name.size();) {
    const FoldedChar c = folded_char(name, i);
    // Folded codes, not raw bytes, feed the FNV-1a steps, so names that compare equal hash alike.
    hash = (hash ^ c.code) * fnv_prime;
    i += c.length;
  }
  return hash;
}
