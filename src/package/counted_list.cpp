/*
 * Turns a list's count text into a bounded entry count, and names the key of entry n.
 */
#include "package/counted_list.h"

#include <algorithm>
#include <string>

#include "platform/text.h"

std::int32_t counted_list_length(const Text& count_text) {
  // A count of "-4" gives 0 and "5000" gives 999.
  return std::clamp(text_to_int(count_text), std::int32_t{0}, counted_list_limit);
}

Text numbered_key(const Text& prefix, std::int32_t n) { return prefix + std::to_string(n); }
