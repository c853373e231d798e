#pragma once
// The lists that data.ini gives with a count in 欲运行的次数 and entry n in keys whose
// name is a prefix followed by n.
#include <cstdint>

#include "platform/bytes.h"

// A count is read as text_to_int reads it, but no list is made longer than this: a
// hostile count (2147483647) must not make start-up loop or allocate without end. It is
// as many entries as the uninstall record's command list can hold, far above any real
// package.
constexpr std::int32_t counted_list_limit = 999;

// The number of entries: 0 for a missing, negative or non-numeric count.
std::int32_t counted_list_length(const Text& count_text);

// prefix + n in decimal digits, without leading zeros.
Text numbered_key(const Text& prefix, std::int32_t n);
