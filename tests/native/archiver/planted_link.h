#pragma once
// Links planted in a target folder before an extraction, made as the system makes them.
#include <filesystem>
#include <vector>

namespace archiver_test {

// A symbolic link at link leading to target (a folder when directory). False when the
// system cannot make one here.
bool plant_link(const std::filesystem::path& link, const std::filesystem::path& target, bool directory);

// Removes the link itself. Wine's own calls would remove what a Unix link leads to.
void remove_planted_link(const std::filesystem::path& link);

// The links a test planted, removed again when it ends.
class PlantedLinks {
 public:
  PlantedLinks() = default;
  ~PlantedLinks() { remove_all(); }
  PlantedLinks(const PlantedLinks&) = delete;
  PlantedLinks& operator=(const PlantedLinks&) = delete;
  bool plant(const std::filesystem::path& link, const std::filesystem::path& target, bool directory) {
    links_.push_back(link);
    return plant_link(link, target, directory);
  }
  void remove_all() {
    for (const auto& link : links_) remove_planted_link(link);
    links_.clear();
  }

 private:
  std::vector<std::filesystem::path> links_;
};

}  // namespace archiver_test
