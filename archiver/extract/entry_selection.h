#pragma once
// Which entries a command selects: "*" all, or names matched against the archive path.
#include <string>
#include <string_view>
#include <vector>

namespace archiver {

// Patterns may use * and ?; either separator matches either; ASCII letters match
// regardless of case, as on Windows. A pattern that names a folder selects its contents.
// No patterns selects everything.
bool entry_selected(std::u16string_view entry_name, const std::vector<std::u16string>& patterns);

}  // namespace archiver
