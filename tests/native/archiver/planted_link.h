#pragma once
// Links planted in a target folder before an extraction, made as the system makes them.
#include <filesystem>

namespace archiver_test {

// A symbolic link at link leading to target (a folder when directory). False when the
// system cannot make one here.
bool plant_link(const std::filesystem::path& link, const std::filesystem::path& target, bool directory);

}  // namespace archiver_test
