#pragma once
// The record handed to the progress callback, in the layout callers of 7-zip32.dll read.
#include <cstddef>
#include <cstdint>

namespace archiver {

inline constexpr std::size_t info_name_size = 513;

struct ExtractingInfo {
  std::uint32_t file_size;     // total of the run, shifted right by size_shift
  std::uint32_t written_size;  // written so far, the same shift
  char source_name[info_name_size];  // GBK: the entry's path in the archive
  char filler1[3];
  char dest_name[info_name_size];    // GBK: the full destination path
  char filler2[3];
  // Our own fields.
  std::uint64_t total_bytes;    // unscaled
  std::uint64_t written_bytes;  // unscaled
  std::uint32_t size_shift;
  std::uint32_t reserved;
};

static_assert(offsetof(ExtractingInfo, file_size) == 0);
static_assert(offsetof(ExtractingInfo, written_size) == 4);
static_assert(offsetof(ExtractingInfo, source_name) == 8);
static_assert(offsetof(ExtractingInfo, dest_name) == 524);
static_assert(offsetof(ExtractingInfo, total_bytes) == 1040);
static_assert(sizeof(ExtractingInfo) == 1064);

// Callback states.
inline constexpr unsigned state_progress = 1;
inline constexpr unsigned state_end = 2;
// Message number passed with every callback (the caller does not use it).
inline constexpr unsigned extract_message = 0x8000 + 0x7A;

}  // namespace archiver
