/*
 * Builds byte buffers from text and joins two buffers, for use in tests.
 */
#pragma once
#include <string_view>

#include "platform/bytes.h"

inline Bytes b(std::string_view text) { return to_bytes(text); }

inline Bytes operator+(Bytes left, const Bytes& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}
