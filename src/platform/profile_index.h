#pragma once
// A parsed profile file held for lookups. Up to profile_index_key_limit key lines every
// section and key is held as positions into the file's bytes, with hashed lookup
// tables, so that the hundreds of reads of a settings file stay cheap, and so do the
// reads of an uninstall record that lists 100,000 files. A file of more lines is held
// as its bytes alone and each lookup walks its lines: the tables' memory (some 64 bytes
// a line) stays bounded however short its lines are. The first section of a name, and
// the first key of a name in it, win.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"

// GetPrivateProfileString's buffer: values are cut to 10,239 bytes.
constexpr std::size_t profile_value_buffer = 10240;
// GetPrivateProfileSectionNames' buffer: names with their terminators, and a final one.
constexpr std::size_t profile_section_names_buffer = 204800;
// Files of up to this many key lines get lookup tables (at most some 64 MB of them).
constexpr std::size_t profile_index_key_limit = 1'000'000;

class ProfileIndex {
 public:
  explicit ProfileIndex(Bytes file, std::size_t index_key_limit = profile_index_key_limit);

  // The raw value of the key (names already cleaned), or nothing when the section or key
  // is missing or the key's line has no "=".
  std::optional<std::string_view> find_value(std::string_view section, std::string_view key) const;

  // The named sections in file order, duplicates included, as far as the section-names
  // buffer reaches (the name that overflows it is the last one held).
  const std::vector<std::string_view>& section_names() const { return section_names_; }

 private:
  std::optional<std::string_view> find_value_by_walking(std::string_view section, std::string_view key) const;

  struct Key {
    std::uint32_t section;
    std::string_view name;
    std::optional<std::string_view> value;
  };

  Bytes file_;
  bool indexed_ = false;
  std::vector<std::string_view> section_list_;  // [0] holds the keys above any header
  std::vector<std::string_view> section_names_;
  std::vector<Key> keys_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> section_table_;  // (hash, section)
  std::vector<std::pair<std::uint64_t, std::uint32_t>> key_table_;      // (hash, key)
};

// read_ini_value over a parsed file: names cleaned as the runtime does, one pair of
// surrounding quotes stripped, at most 10,239 bytes, cut between whole characters.
// Missing section or key gives the empty text.
Text profile_value(const ProfileIndex& index, const Text& section, const Text& key);

// ini_section_names over a parsed file: in file order, as many as the 204,800-byte
// buffer holds; the name that overflows it comes back shortened, as the system does.
TextArray profile_section_names(const ProfileIndex& index);
