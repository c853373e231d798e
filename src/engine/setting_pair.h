#pragma once
#include <vector>

#include "platform/bytes.h"

// One key of an INI section and its value, in the order they are written.
struct SettingPair {
  Text key;
  Text value;
  bool operator==(const SettingPair&) const = default;
};
using SettingPairs = std::vector<SettingPair>;
