#pragma once
// 7z coder method ids (big-endian bytes as stored in the archive).
#include <cstdint>

namespace archiver::method_id {

inline constexpr std::uint8_t copy[] = {0x00};
inline constexpr std::uint8_t lzma[] = {0x03, 0x01, 0x01};
inline constexpr std::uint8_t lzma2[] = {0x21};

}  // namespace archiver::method_id
