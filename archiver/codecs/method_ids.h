#pragma once
// 7z coder method ids (big-endian bytes as stored in the archive).
#include <cstdint>

namespace archiver::method_id {

inline constexpr std::uint8_t copy[] = {0x00};
inline constexpr std::uint8_t lzma[] = {0x03, 0x01, 0x01};
inline constexpr std::uint8_t lzma2[] = {0x21};
inline constexpr std::uint8_t bcj_x86[] = {0x03, 0x03, 0x01, 0x03};
inline constexpr std::uint8_t bcj_x86_short[] = {0x04};  // the same filter's newer id
inline constexpr std::uint8_t bcj2[] = {0x03, 0x03, 0x01, 0x1B};
inline constexpr std::uint8_t arm64[] = {0x0A};
inline constexpr std::uint8_t delta[] = {0x03};
inline constexpr std::uint8_t aes[] = {0x06, 0xF1, 0x07, 0x01};
inline constexpr std::uint8_t deflate[] = {0x04, 0x01, 0x08};

}  // namespace archiver::method_id
