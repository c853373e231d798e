#pragma once
// Finds a 7z archive inside a larger file (an installer carries it behind its image).
#include <cstdint>
#include <optional>

#include "core/random_access_file.h"

namespace archiver {

inline constexpr std::size_t signature_header_size = 32;

struct SignatureHeader {
  std::uint64_t archive_offset = 0;  // where the signature starts
  std::uint64_t next_header_offset = 0;  // relative to the end of the signature header
  std::uint64_t next_header_size = 0;
  std::uint32_t next_header_crc = 0;
};

// The first signature whose start header has a valid CRC and whose next header lies
// inside the file, searched from start_offset on; nothing when there is none.
std::optional<SignatureHeader> find_signature_header(RandomAccessFile& file, std::uint64_t start_offset = 0);

}  // namespace archiver
