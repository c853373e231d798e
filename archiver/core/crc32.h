#pragma once
// CRC-32 (IEEE 802.3, reflected, as 7z stores it), incremental.
#include <cstddef>
#include <cstdint>

namespace archiver {

// Continue a CRC over more bytes; start with crc = 0.
std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

// Same, copying the bytes to out on the way: the copy rides on the CRC's own loads.
std::uint32_t crc32_update_copy(std::uint32_t crc, const std::uint8_t* data, std::size_t size,
                                std::uint8_t* out);

inline std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size) {
  return crc32_update(0, data, size);
}

}  // namespace archiver
