#pragma once
// Profile (INI) files as the window runtime reads and writes them, over GBK bytes with
// the Windows profile functions' semantics, independent of the system's ANSI code page.
// File, section and key names have leading blanks and control characters skipped; a
// bare file name (no "\" or "/") is looked for in the Windows directory.
#include <cstddef>

#include "platform/text.h"

// Larger files read as missing, and are not written. The largest real profile file is
// an uninstall record: its file list of 100,000 installed files at the longest Windows
// path (about 520 GBK bytes) is some 52 MB; the bound leaves room for twice that and
// keeps a hostile file from taking the memory of a 32-bit process.
constexpr std::size_t profile_file_size_limit = 128u << 20;

// The key's value, at most 10,239 bytes; empty for a missing file, section or key.
Text read_ini_value(const Text& file, const Text& section, const Text& key);

// The section names in file order; none when the file is missing.
TextArray ini_section_names(const Text& file);

// Sets the key, creating the file, section or key as needed; false when the names are
// empty or the file cannot be written.
[[nodiscard]] bool write_ini_value(const Text& file, const Text& section, const Text& key, const Text& value);
