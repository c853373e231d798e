#pragma once
// Arguments of a call by address: machine words, so a number and an address travel
// alike (32 bits on x86, 64 on x86_64).
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

using CallArgument = std::uintptr_t;

constexpr std::size_t max_call_arguments = 15;

struct OptionalCallArgument {
  CallArgument value = 0;
  bool present = false;
};

using OptionalCallArguments = std::array<OptionalCallArgument, max_call_arguments>;

// The address of the text's first character; the text is zero-terminated there.
inline CallArgument get_text_pointer(const Text& text) { return reinterpret_cast<CallArgument>(text.c_str()); }

// The address of the buffer's first data byte; 0 for an empty buffer, which has none.
inline CallArgument get_bytes_pointer(const Bytes& data) {
  return data.empty() ? 0 : reinterpret_cast<CallArgument>(data.data());
}
