#pragma once
// The LZMA2 chunk sequence: headers, resets and stored chunks, decoded into an LzmaCore
// window. The single-stream decoder and the block workers share it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/input_buffer.h"
#include "codecs/lzma_core.h"

namespace archiver {

// LZMA2 chunk headers: a control byte, then sizes (big-endian, minus one).
namespace lzma2 {
inline constexpr std::uint8_t control_end = 0x00;
inline constexpr std::uint8_t control_stored_dictionary_reset = 0x01;
inline constexpr std::uint8_t control_stored = 0x02;
inline constexpr std::uint8_t control_lzma_flag = 0x80;
inline constexpr std::uint8_t control_lzma_dictionary_reset = 0xE0;
inline constexpr std::uint8_t control_lzma_with_props = 0xC0;
inline constexpr std::size_t stored_header_size = 3;
inline constexpr std::size_t lzma_header_size = 5;  // one more with a properties byte
// lc = 4, lp = 0, pb = 0: the largest probability table an LZMA2 chunk can ask for.
inline constexpr LzmaProperties widest_props = {4, 0, 0};

// The one byte of the 7z LZMA2 coder that encodes the dictionary size.
std::uint32_t dictionary_size_of(const std::vector<std::uint8_t>& properties);

inline bool resets_dictionary(std::uint8_t control) {
  return control == control_stored_dictionary_reset || control >= control_lzma_dictionary_reset;
}

// For a stored or LZMA chunk's control byte.
inline std::size_t chunk_header_size(std::uint8_t control) {
  if (control < control_lzma_flag) return stored_header_size;
  return control >= control_lzma_with_props ? lzma_header_size + 1 : lzma_header_size;
}

struct ChunkSizes {
  std::uint32_t unpacked = 0;
  std::uint32_t packed = 0;  // the data after the header
};

// From a stored or LZMA chunk's whole header.
inline ChunkSizes chunk_sizes(const std::uint8_t* header) {
  const std::uint32_t size16 = (std::uint32_t{header[1]} << 8 | header[2]) + 1;
  if (header[0] < control_lzma_flag) return {size16, size16};
  return {((std::uint32_t{header[0]} & 0x1F) << 16) + size16, (std::uint32_t{header[3]} << 8 | header[4]) + 1u};
}
}  // namespace lzma2

class Lzma2Chunks {
 public:
  Lzma2Chunks(InputBuffer& input, LzmaCore& core) : input_(input), core_(core) {}

  // Decodes up to wanted bytes into the core's window, crossing chunk headers as
  // needed; returns how many (0 when it only took input in). Throws data_error on
  // damaged or missing data. No further than asked: output decoded ahead would be
  // lost with a break behind it.
  std::size_t decode_some(std::size_t wanted);

 private:
  void start_chunk();
  std::uint32_t read_size16();
  void set_props(std::uint8_t byte);
  std::size_t decode_lzma(std::size_t wanted);
  std::size_t copy_stored();

  InputBuffer& input_;
  LzmaCore& core_;
  std::uint32_t chunk_unpacked_ = 0;  // still owed by the current chunk
  std::uint32_t chunk_packed_ = 0;
  bool chunk_is_lzma_ = false;
  bool need_dictionary_reset_ = true;
  bool need_props_ = true;
  bool need_state_reset_ = true;
};

}  // namespace archiver
