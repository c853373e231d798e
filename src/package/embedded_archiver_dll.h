#pragma once
// The bytes of 7-zip32.dll, placed in the program by the build.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

extern "C" const std::uint8_t embedded_archiver_dll_begin[];
extern "C" const std::uint8_t embedded_archiver_dll_end[];

inline std::size_t embedded_archiver_dll_size() {
  return static_cast<std::size_t>(embedded_archiver_dll_end - embedded_archiver_dll_begin);
}

inline Bytes embedded_archiver_dll_bytes() {
  return Bytes(embedded_archiver_dll_begin, embedded_archiver_dll_end);
}
