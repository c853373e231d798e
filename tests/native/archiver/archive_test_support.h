#pragma once
// Shared fixtures of the native archiver tests: source trees and archives made by 7zz,
// on top of the portable fixtures and the hand-written archives.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_test_files.h"
#include "hand_archive.h"

namespace archiver_test {

int run_shell(const std::string& command);
std::string quoted(const fs::path& p);

std::string random_bytes(std::size_t size, std::uint32_t seed);
std::string text_bytes(std::size_t size, std::uint32_t seed);

// Trees the 7zz cases are made from.
void make_mixed_tree(const fs::path& root);      // text, binary, empty file and folder, deep, names, read-only
void make_program_tree(const fs::path& root);    // .exe/.dll-like files of real machine code
// Code of each architecture 7z has a branch filter for (ARM, Thumb, PowerPC, SPARC,
// IA-64, RISC-V): the calls and address pairs its filter converts among other words,
// in files of odd sizes so that each starts unaligned in a solid stream; and long runs
// and far repeats for Deflate64's long lengths and distances.
void make_code_tree(const fs::path& root);

// Runs 7zz a in source with the given switches; returns the archive path.
fs::path make_7z(const fs::path& source, const fs::path& archive, const std::string& switches);

// One line per entry below root: path, type, size, CRC of the contents, permission
// bits and modification time; sorted, so two trees compare as text.
std::string describe_tree(const fs::path& root, bool with_times = true);

}  // namespace archiver_test
