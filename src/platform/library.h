#pragma once
// Loading libraries by full path and finding their functions. Libraries stay loaded
// until the process ends, but for the one release_library lets go.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

using LibraryHandle = std::uintptr_t;  // 0: not loaded

// First thing at start: every library the process loads by name from now on, and
// every dependency of one, is looked for in System32 only (not beside the program,
// not in the current directory). False where the system cannot do that.
[[nodiscard]] bool limit_library_search_to_system32();

// Right after that: binds by full path from System32 the libraries that system libraries
// load by name only when they first need them (GDI+'s image codecs, windowscodecs.dll).
// Under Wine those delay imports search the default order, the program's folder first,
// whatever the process set; once bound, a load by name finds the library loaded.
void bind_late_system_libraries();

// Loads the library at full_path (absolute) only if the name is the file itself (no
// link) and the file's bytes are exactly expected. The file is held open without write sharing from the check until it is
// mapped, so it cannot be swapped in between. Never searches the library path; the
// library's own dependencies come from System32 only. 0 on any failure.
[[nodiscard]] LibraryHandle load_verified_library(const Text& full_path, const std::uint8_t* expected,
                                    std::size_t expected_size);

// Loads the library file at full_path (a relative path is refused); the libraries it
// depends on are looked for in the system directory only. 0 on any failure.
[[nodiscard]] LibraryHandle load_library_at_path(const Text& full_path);

// The exported function of that name, or nullptr.
void* library_function(LibraryHandle library, const char* name);

// Unloading, for the one library the program writes under a private name and removes
// again once it is no longer needed: drops this process's reference; 0 is ignored.
void release_library(LibraryHandle library);
