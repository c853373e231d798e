/*
 * Plants links through std::filesystem, with failures reported as error codes rather than
 * exceptions, and removes only the link itself.
 */
#include "planted_link.h"

namespace archiver_test {

bool plant_link(const std::filesystem::path& link, const std::filesystem::path& target, bool directory) {
  std::error_code ec;
  if (directory) std::filesystem::create_directory_symlink(target, link, ec);
  else std::filesystem::create_symlink(target, link, ec);
  return !ec;
}

void remove_planted_link(const std::filesystem::path& link) {
  std::error_code ec;
  std::filesystem::remove(link, ec);
}

}  // namespace archiver_test
