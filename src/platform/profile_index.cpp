/*
 * Builds a ProfileIndex with one pass of ProfileLineScanner, keeping section and key names and
 * values as views into the held bytes, then either sorts (hash, index) tables for lookups or, past
 * the key limit, leaves find_value to rescan the file on every call. profile_value and
 * profile_section_names turn those raw answers into what the Windows profile functions return:
 * quotes stripped, byte limits applied, cuts made only between characters.
 */
#include "platform/profile_index.h"

#include <algorithm>

#include "platform/profile_syntax.h"

namespace {

using TableEntry = std::pair<std::uint64_t, std::uint32_t>;

std::uint64_t key_hash(std::uint32_t section, std::string_view name) {
  return profile_name_hash(name) * 31 + section;
}

// The lowest index whose entry matches, among those with the hash.
template <typename Matches>
std::optional<std::uint32_t> first_match(const std::vector<TableEntry>& table, std::uint64_t hash,
                                         Matches matches) {
  // Pairing the hash with index 0 lands on the first table entry of that hash; entries whose names
  // merely share the hash are passed over by matches.
  auto it = std::lower_bound(table.begin(), table.end(), TableEntry{hash, 0});
  for (; it != table.end() && it->first == hash; ++it)
    if (matches(it->second)) return it->second;  // sorted by index within a hash
  return std::nullopt;
}

// The longest prefix of at most limit bytes that ends between two characters.
std::string_view cut_at_character(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = 0;
  // Copying one byte past limit lets gbk_char_length see the trail of a pair that starts on the
  // last allowed byte: with limit 5 and a pair at bytes 4 and 5, end stops at 4, since 4 + 2 > 5.
  const Text copy(text.substr(0, limit + 1));
  while (end < limit) {
    const std::size_t length = gbk_char_length(copy, end);
    if (end + length > limit) break;
    end += length;
  }
  return text.substr(0, end);
}

bool is_quote(char c) { return c == '"' || c == '\''; }

}  // namespace

ProfileIndex::ProfileIndex(Bytes file, std::size_t index_key_limit) : file_(std::move(file)), indexed_(true) {
  // Index 0 is the unnamed section, so keys before any header get section 0, and an empty
  // requested section finds them ahead of any "[]" header, whose name is empty too.
  section_list_.push_back({});
  std::size_t names_size = 0;  // what the held names fill of the section-names buffer
  ProfileLineScanner scanner(file_);
  ProfileLine line;
  while (scanner.next(line)) {
    if (line.kind == ProfileLineKind::section) {
      if (indexed_) section_list_.push_back(line.name);
      // The size is checked before the name is added, so the name that crosses the buffer is still
      // held; empty names stay out of this list but not out of section_list_.
      if (!line.name.empty() && names_size < profile_section_names_buffer) {
        section_names_.push_back(line.name);
        names_size += line.name.size() + 1;
      }
    } else if (indexed_ && line.kind == ProfileLineKind::entry) {
      // A file with exactly index_key_limit key lines keeps its tables; the next key line switches
      // to walking, while section names go on being collected.
      if (keys_.size() == index_key_limit) {
        // Too many lines for tables: lookups walk the file instead.
        indexed_ = false;
        // Swapping with empty vectors hands their memory back, which clear would keep.
        std::vector<Key>().swap(keys_);
        std::vector<std::string_view>().swap(section_list_);
        continue;
      }
      Key key{static_cast<std::uint32_t>(section_list_.size() - 1), line.name, std::nullopt};
      if (line.has_value) key.value = line.value;
      keys_.push_back(key);
    }
  }
  if (!indexed_) return;
  section_table_.reserve(section_list_.size());
  for (std::uint32_t i = 0; i < section_list_.size(); ++i)
    section_table_.emplace_back(profile_name_hash(section_list_[i]), i);
  key_table_.reserve(keys_.size());
  for (std::uint32_t i = 0; i < keys_.size(); ++i)
    key_table_.emplace_back(key_hash(keys_[i].section, keys_[i].name), i);
  std::sort(section_table_.begin(), section_table_.end());
  std::sort(key_table_.begin(), key_table_.end());
}

std::optional<std::string_view> ProfileIndex::find_value(std::string_view section,
                                                         std::string_view key) const {
  if (!indexed_) return find_value_by_walking(section, key);
  const auto section_index = first_match(section_table_, profile_name_hash(section), [&](std::uint32_t i) {
    return profile_names_equal(section_list_[i], section);
  });
  if (!section_index) return std::nullopt;
  const auto key_index = first_match(key_table_, key_hash(*section_index, key), [&](std::uint32_t i) {
    // The section is rechecked because another section's key can give the same combined hash.
    return keys_[i].section == *section_index && profile_names_equal(keys_[i].name, key);
  });
  if (!key_index) return std::nullopt;
  // A key line without "=" was stored with no value, so it answers nothing and still hides any
  // later key of that name in the section.
  return keys_[*key_index].value;
}

// The same answer as the tables give: keys above any header belong to no named section,
// and only the first section of the name is searched.
std::optional<std::string_view> ProfileIndex::find_value_by_walking(std::string_view section,
                                                                    std::string_view key) const {
  ProfileLineScanner scanner(file_);
  ProfileLine line;
  bool inside = section.empty();  // the keys above the first header answer to the empty name
  bool seen = inside;
  while (scanner.next(line)) {
    if (line.kind == ProfileLineKind::section) {
      // Leaving the first section of the name ends the search; later sections of that name are
      // never read.
      if (inside) return std::nullopt;
      if (!seen && profile_names_equal(line.name, section)) inside = seen = true;
      continue;
    }
    if (inside && line.kind == ProfileLineKind::entry && profile_names_equal(line.name, key)) {
      if (!line.has_value) return std::nullopt;
      return line.value;
    }
  }
  return std::nullopt;
}

Text profile_value(const ProfileIndex& index, const Text& section, const Text& key) {
  const std::string_view key_name = clean_profile_name(key);
  if (key_name.empty()) return {};
  const auto found = index.find_value(clean_profile_name(section), key_name);
  if (!found) return {};
  std::string_view value = *found;
  // Only a matching pair is stripped: 'abc' gives abc, while a value opening with one kind of
  // quote and closing with the other stays as it is.
  if (value.size() >= 2 && is_quote(value.front()) && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return Text(cut_at_character(value, profile_value_buffer - 1));
}

TextArray profile_section_names(const ProfileIndex& index) {
  TextArray names;
  std::size_t room = profile_section_names_buffer - 1;  // the list's final terminator
  for (std::string_view name : index.section_names()) {
    // A name needing as many bytes as remain, or more, ends the list: with room 10, a 12-byte name
    // comes back as its first 9 bytes (fewer if a pair would split), a 9-byte name whole.
    if (name.size() + 1 >= room) {
      const std::string_view shortened = cut_at_character(name, room - 1);
      if (!shortened.empty()) names.emplace_back(shortened);
      break;
    }
    names.emplace_back(name);
    room -= name.size() + 1;
  }
  return names;
}
