#pragma once
// The parameter text of a packaged DLL call: one line per argument, each line
// "label，type，value".
#include <array>
#include <cstdint>

#include "platform/call_arguments.h"

enum class DllParameterKind { none, integer, text, bytes };

struct DllParameter {
  DllParameterKind kind = DllParameterKind::none;
  std::int32_t integer = 0;
  Text text;
  Bytes bytes;  // the decoded value followed by one zero byte, so even an empty value has an address
};

using DllParameters = std::array<DllParameter, max_call_arguments>;

// Line k gives parameter k; an unknown type word, an empty line and a position without
// a line give none. Lines after the fifteenth are not read. A missing value counts as
// empty, so a line without its third item passes the empty text, an empty byte buffer
// or 0 by its type.
DllParameters parse_dll_parameters(const Text& parameter_text);

// The argument a parameter passes: the integer (sign-extended to the machine word), the
// address of its text or of its first decoded byte, or 0. Addresses point into the
// parameter, which stays alive and in place until the call has returned.
CallArgument dll_argument(const DllParameter& parameter);
