#pragma once
// The line syntax of profile (INI) files over GBK bytes, shared by the reader and the
// writer so that both see the same sections and keys. It follows the Windows profile
// functions: lines end at LF (at CR only where no LF follows), blanks around names and
// values are trimmed (inside a header's brackets too), a section header is "[" up to
// the last "]", the first "=" splits
// name and value, and anything else is a key without a value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bytes.h"

// Blanks as the profile functions trim them: tab to CR, blank, and DOS end-of-file.
constexpr bool is_profile_blank(unsigned char byte) {
  return (byte >= 0x09 && byte <= 0x0D) || byte == 0x1A || byte == 0x20;
}

enum class ProfileLineKind { blank, section, entry };

struct ProfileLine {
  ProfileLineKind kind = ProfileLineKind::blank;
  std::size_t start = 0;       // first byte of the line
  std::size_t end = 0;         // its terminator, or the end of the file
  std::size_t next = 0;        // first byte of the following line
  std::size_t content_end = 0; // behind the last non-blank byte
  std::string_view name;       // section or key name, cut at a zero byte
  bool has_value = false;      // an entry with "="
  std::string_view value;      // trimmed, cut at a zero byte
};

class ProfileLineScanner {
 public:
  explicit ProfileLineScanner(const Bytes& file) : file_(file) {}
  // The next line, or false at the end of the file.
  bool next(ProfileLine& line);

 private:
  std::size_t line_end(std::size_t from);

  const Bytes& file_;
  std::size_t position_ = 0;
  bool no_line_feed_left_ = false;  // CR-only tails are split at CR without rescanning
};

// A requested section or key name as the lookups use it: leading blanks and control
// characters skipped, trailing blanks trimmed, cut at a zero byte.
std::string_view clean_profile_name(std::string_view name);

// Case-insensitive for ASCII letters only; a double-byte character compares whole, so
// a trail byte that looks like a letter never folds.
bool profile_names_equal(std::string_view a, std::string_view b);

// A hash that agrees with profile_names_equal.
std::uint64_t profile_name_hash(std::string_view name);
