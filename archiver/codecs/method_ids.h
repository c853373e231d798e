/*
 * Each array holds one coder's id bytes in stored order, for matching against the ids an archive
 * lists. Ids run from one to four bytes and some begin alike (delta's one byte is lzma's first),
 * so a match has to compare the length as well as the bytes.
 */
#pragma once
// 7z coder method ids (big-endian bytes as stored in the archive).
#include <cstdint>

namespace archiver::method_id {

inline constexpr std::uint8_t copy[] = {0x00};
inline constexpr std::uint8_t lzma[] = {0x03, 0x01, 0x01};
inline constexpr std::uint8_t lzma2[] = {0x21};
inline constexpr std::uint8_t ppmd[] = {0x03, 0x04, 0x01};
inline constexpr std::uint8_t deflate[] = {0x04, 0x01, 0x08};
inline constexpr std::uint8_t deflate64[] = {0x04, 0x01, 0x09};
inline constexpr std::uint8_t bzip2[] = {0x04, 0x02, 0x02};
inline constexpr std::uint8_t aes[] = {0x06, 0xF1, 0x07, 0x01};

inline constexpr std::uint8_t delta[] = {0x03};
inline constexpr std::uint8_t bcj2[] = {0x03, 0x03, 0x01, 0x1B};
inline constexpr std::uint8_t swap2[] = {0x02, 0x03, 0x02};
inline constexpr std::uint8_t swap4[] = {0x02, 0x03, 0x04};
// The branch filters have a long id, which 7-Zip writes, and a newer short one.
inline constexpr std::uint8_t bcj_x86[] = {0x03, 0x03, 0x01, 0x03};
// Every short id here is a single byte that no other id in this file uses, so a filter's long and
// short forms never match each other.
inline constexpr std::uint8_t bcj_x86_short[] = {0x04};
inline constexpr std::uint8_t ppc[] = {0x03, 0x03, 0x02, 0x05};
inline constexpr std::uint8_t ppc_short[] = {0x05};
inline constexpr std::uint8_t ia64[] = {0x03, 0x03, 0x04, 0x01};
inline constexpr std::uint8_t ia64_short[] = {0x06};
inline constexpr std::uint8_t arm[] = {0x03, 0x03, 0x05, 0x01};
inline constexpr std::uint8_t arm_short[] = {0x07};
inline constexpr std::uint8_t armt[] = {0x03, 0x03, 0x07, 0x01};
inline constexpr std::uint8_t armt_short[] = {0x08};
inline constexpr std::uint8_t sparc[] = {0x03, 0x03, 0x08, 0x05};
inline constexpr std::uint8_t sparc_short[] = {0x09};
inline constexpr std::uint8_t arm64[] = {0x0A};
inline constexpr std::uint8_t riscv[] = {0x0B};

}  // namespace archiver::method_id
