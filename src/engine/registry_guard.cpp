/*
 * Splits a key path into levels folded to upper case, reading it as GBK characters so that a trail
 * byte equal to a backslash never splits a level. It then decides from the root and the first
 * levels whether the key is the system's. Removability adds a minimum depth below the hive.
 */
#include "engine/registry_guard.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/text.h"

namespace {

using Levels = std::vector<Text>;

// Three levels below the hive: SOFTWARE\Vendor\Product under HKEY_LOCAL_MACHINE is the shallowest
// key that may be removed.
constexpr std::size_t least_removable_depth = 3;

Text folded(const Text& text) {
  Text out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Backslashes are single bytes in GBK only outside a double-byte character.
Levels levels_of(const Text& key_path) {
  Levels levels;
  Text current;
  for (std::size_t i = 0; i < key_path.size();) {
    const std::size_t length = gbk_char_length(key_path, i);
    if (length == 1 && key_path[i] == '\\') {
      // Doubled, leading or trailing backslashes give no empty level, so A\\B reads as A\B.
      if (!current.empty()) levels.push_back(folded(current));
      current.clear();
    } else {
      current.append(key_path, i, length);
    }
    i += length;
  }
  if (!current.empty()) levels.push_back(folded(current));
  return levels;
}

bool is_shared_software_subtree(const Text& level) {
  static const std::array<std::string_view, 4> shared = {"MICROSOFT", "CLASSES", "POLICIES", "WOW6432NODE"};
  return std::find(shared.begin(), shared.end(), level) != shared.end();
}

// SOFTWARE below a hive is the one place where programs keep keys of their own.
bool is_system_below_hive(const Levels& levels, std::size_t hive_depth) {
  // HKEY_LOCAL_MACHINE\SOFTWARE alone has one level, which is not more than hive_depth+1, so it is
  // the system's.
  if (levels.size() <= hive_depth + 1) return true;  // the hive itself or a key right in it
  if (levels[hive_depth] != "SOFTWARE") return true;
  return is_shared_software_subtree(levels[hive_depth + 1]);
}

bool ends_with(const Text& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool is_system_user_hive(const Text& hive) {
  static const std::array<std::string_view, 4> system_hives = {".DEFAULT", "S-1-5-18", "S-1-5-19", "S-1-5-20"};
  // Compared after folding, so every hive ending in _Classes matches by its suffix, whatever the
  // user part.
  return std::find(system_hives.begin(), system_hives.end(), hive) != system_hives.end() ||
         ends_with(hive, "_CLASSES");
}

}  // namespace

bool is_system_registry_key(int root, const Text& key_path) {
  const Levels levels = levels_of(key_path);
  switch (root) {
    case registry_local_machine:
    case registry_current_user: return is_system_below_hive(levels, 0);
    // Under HKEY_USERS the first level is the user's hive, so the SOFTWARE check starts one level
    // down.
    case registry_users: return levels.empty() || is_system_user_hive(levels[0]) || is_system_below_hive(levels, 1);
    default: return true;
  }
}

bool is_removable_listed_key(int root, const Text& key_path) {
  const std::size_t hive_depth = root == registry_users ? 1 : 0;
  return levels_of(key_path).size() >= hive_depth + least_removable_depth && !is_system_registry_key(root, key_path);
}
