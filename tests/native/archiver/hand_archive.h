#pragma once
// A Copy-method archive with a plain header, written byte by byte, for names and
// attributes that 7zz refuses to store. Names go in exactly as given, CRCs are right.
#include <cstdint>
#include <string>
#include <vector>

namespace archiver_test {

struct HandEntry {
  std::u16string name;
  std::string data;
  bool is_directory = false;
  bool has_attributes = false;
  std::uint32_t attributes = 0;
};
std::string make_hand_archive(const std::vector<HandEntry>& entries);

}  // namespace archiver_test
