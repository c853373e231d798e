#pragma once
// Loading libraries by full path. Libraries stay loaded until the process ends.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

using LibraryHandle = std::uintptr_t;  // 0: not loaded

// First thing at start: every library the process loads by name from now on, and
// every dependency of one, is looked for in System32 only (not beside the program,
// not in the current directory). False where the system cannot do that.
bool limit_library_search_to_system32();

// Loads the library at full_path (absolute) only if the file's bytes are exactly
// expected. The file is held open without write sharing from the check until it is
// mapped, so it cannot be swapped in between. Never searches the library path; the
// library's own dependencies come from System32 only. 0 on any failure.
LibraryHandle load_verified_library(const Text& full_path, const std::uint8_t* expected,
                                    std::size_t expected_size);

// The exported function of that name, or nullptr.
void* library_function(LibraryHandle library, const char* name);
