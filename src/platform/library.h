#pragma once
// Loading libraries by full path. Libraries stay loaded until the process ends.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

using LibraryHandle = std::uintptr_t;  // 0: not loaded

// Loads the library at full_path only if the file's bytes are exactly expected. The
// file is held open without write sharing from the check until it is mapped, so it
// cannot be swapped in between. Never searches the library path. 0 on any failure.
LibraryHandle load_verified_library(const Text& full_path, const std::uint8_t* expected,
                                    std::size_t expected_size);

// The exported function of that name, or nullptr.
void* library_function(LibraryHandle library, const char* name);
