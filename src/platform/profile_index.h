#pragma once
// A parsed profile file held for lookups: every section and key as positions into the
// file's bytes, with hashed lookup tables, so that many reads of a large file stay
// cheap. The first section of a name, and the first key of a name in it, win.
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

class ProfileIndex {
 public:
  explicit ProfileIndex(Bytes file);

  // The raw value of the key (names already cleaned), or nothing when the section or key
  // is missing or the key's line has no "=".
  std::optional<std::string_view> find_value(std::string_view section, std::string_view key) const;

  // Every named section in file order, duplicates included.
  const std::vector<std::string_view>& section_names() const { return section_names_; }

 private:
  struct Key {
    std::uint32_t section;
    std::string_view name;
    std::optional<std::string_view> value;
  };

  Bytes file_;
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
