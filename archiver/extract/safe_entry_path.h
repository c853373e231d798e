#pragma once
// Decides whether an archive entry may be written and where under the target.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archiver {

// The entry's path components, or nothing when the name could land outside the
// target directory or name something other than a plain file: absolute paths, drive
// letters, "..", ":" (alternate streams), reserved device names, control characters,
// and components that end in a dot or a blank (Windows trims those: "x." is "x"). A
// lone "." component is skipped.
std::optional<std::vector<std::u16string>> safe_entry_components(std::u16string_view name);

// Links (reparse points, Unix symlinks in the high 16 bits) are never created.
bool is_link_attribute(std::uint32_t attributes);

}  // namespace archiver
