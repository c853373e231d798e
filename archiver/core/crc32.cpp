/*
 * Computes the reflected CRC-32 incrementally, optionally copying the bytes as it goes. Both
 * exported functions share one template, and the copying variant adds the memcpy inside the same
 * loop. The 16 lookup tables are built at compile time. Each step folds 16 input bytes into the
 * CRC; the bytes left over go one at a time. For example, 37 bytes take two 16-byte steps and then
 * 5 single-byte steps.
 */
#include "core/crc32.h"

#include <array>
#include <cstring>

namespace archiver {
namespace {

constexpr std::uint32_t crc_polynomial = 0xEDB88320u;
constexpr int slice_count = 16;

// Slice-by-16 tables: every extracted byte is checked, so the CRC must keep well ahead
// of the decoder; 16 independent lookups per step measured faster than 8 here.
struct CrcTables {
  std::array<std::array<std::uint32_t, 256>, slice_count> t{};
  constexpr CrcTables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Bitwise CRC of each single byte value; this is the classic one-table lookup.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ crc_polynomial : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (int s = 1; s < slice_count; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

constexpr CrcTables crc_tables;

// Little-endian load whatever the alignment; compilers turn it into one move.
inline std::uint32_t load32(const std::uint8_t* p) {
  // Assembled byte by byte, so the words come out little-endian on any host, which the reflected
  // tables expect.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

template <bool copying>
inline std::uint32_t crc32_run(std::uint32_t crc, const std::uint8_t* data, std::size_t size,
                               std::uint8_t* out) {
  const auto& t = crc_tables.t;
  // The register is kept inverted and inverted back on return. Starting with crc = 0 and feeding a
  // result back in therefore continues the same CRC.
  std::uint32_t c = ~crc;
  while (size >= 16) {
    if constexpr (copying) {
      std::memcpy(out, data, 16);
      out += 16;
    }
    // The running CRC folds into the first four bytes only. The other twelve bytes enter through
    // the tables for their own distance from the block's end.
    const std::uint32_t a = c ^ load32(data);
    const std::uint32_t b = load32(data + 4);
    const std::uint32_t d = load32(data + 8);
    const std::uint32_t e = load32(data + 12);
    c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
        t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
        t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24] ^
        t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
    data += 16;
    size -= 16;
  }
  while (size-- > 0) {
    if constexpr (copying) *out++ = *data;
    // The tail is handled one byte at a time with table 0.
    c = (c >> 8) ^ t[0][(c ^ *data++) & 0xFF];
  }
  return ~c;
}

}  // namespace

std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return crc32_run<false>(crc, data, size, nullptr);
}

std::uint32_t crc32_update_copy(std::uint32_t crc, const std::uint8_t* data, std::size_t size,
                                std::uint8_t* out) {
  return crc32_run<true>(crc, data, size, out);
}

}  // namespace archiver
