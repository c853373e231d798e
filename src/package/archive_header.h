#pragma once
// The configuration archive is stored without the 8 bytes that begin every 7z archive.
#include <array>
#include <cstdint>

#include "platform/bytes.h"

// The 7z signature followed by format version 0.3.
constexpr std::array<std::uint8_t, 8> archive_header_bytes{0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C, 0x00, 0x03};

bool has_archive_header(const Text& path);

// Puts the header in front of the file's contents unless it is already there.
void restore_archive_header(const Text& path);
