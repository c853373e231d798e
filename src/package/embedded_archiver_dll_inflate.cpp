/*
 * Unpacks the library block the build embeds. The block has a header holding the CRC-32, the
 * inflated size and five LZMA property bytes, followed by the LZMA stream. The stream is decoded
 * in full, passed back through the x86 branch converter, and kept only when its size and CRC match
 * the header. embedded_archiver_dll_bytes does this once into a function-local static, so every
 * later call returns the same bytes.
 */
#include <array>
#include <exception>
#include <span>

#include "codecs/branch_filters.h"
#include "codecs/lzma_core.h"
#include "package/embedded_archiver_dll.h"

namespace {

// The header: a 4-byte CRC at 0, a 4-byte size at 4, and properties from 8 to 12: one property
// byte, then the four bytes read as the dictionary word at the core's construction.
constexpr std::size_t crc_offset = 0;
constexpr std::size_t size_offset = 4;
constexpr std::size_t properties_offset = 8;
constexpr std::size_t stream_offset = 13;
// Far above the library's size: a damaged size field is refused, not allocated.
constexpr std::uint32_t largest_library = 64u << 20;

// Bytes 01 02 03 04 give 0x04030201.
std::uint32_t little_endian_word(const std::uint8_t* p) {
  return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// A byte-wise CRC-32 (IEEE, reflected): the archiver's sliced one brings 16 KB of
// tables into the program for one pass over the library at start-up.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}();

// Starts from all ones and inverts at the end, so "123456789" gives the standard check value
// 0xCBF43926.
std::uint32_t crc32_of(const Bytes& data) {
  std::uint32_t c = ~0u;
  for (const std::uint8_t b : data) c = crc_table[(c ^ b) & 0xFF] ^ (c >> 8);
  return ~c;
}

// Alternates two steps until size bytes are out. It first takes whatever the core has ready, up to
// the bytes still missing. When nothing is ready, it feeds the core more of the stream. A step
// that neither consumes nor produces means the stream ran out early.
Bytes inflated_stream(const std::uint8_t* properties, const std::uint8_t* stream, std::size_t stream_size,
                      std::size_t size) {
  archiver::LzmaCore core(archiver::lzma_properties_of(properties[0]), little_endian_word(properties + 1),
                          size);
  Bytes library;
  library.reserve(size);
  while (library.size() < size) {
    if (const auto lent = core.lend(size - library.size()); !lent.empty()) {
      library.insert(library.end(), lent.begin(), lent.end());
      continue;
    }
    const archiver::LzmaStep step = core.decode(stream, stream_size, size - library.size());
    stream += step.consumed;
    stream_size -= step.consumed;
    if (step.produced == 0 && step.consumed == 0) return {};  // ended early
  }
  // Runs on the whole decoded library, from position 0, to reverse the build's conversion.
  archiver::make_x86_filter()->decode(library.data(), library.size(), 0);
  return library;
}

}  // namespace

Bytes inflate_archiver_library(const std::uint8_t* block, std::size_t size) {
  // A block shorter than the 13-byte header cannot be read.
  if (size < stream_offset) return {};
  const std::uint32_t library_size = little_endian_word(block + size_offset);
  if (library_size > largest_library) return {};
  try {
    Bytes library = inflated_stream(block + properties_offset, block + stream_offset, size - stream_offset,
                                    library_size);
    // Both the length and the CRC must match; a stream that decodes cleanly to other bytes is
    // still refused.
    if (library.size() == library_size && crc32_of(library) == little_endian_word(block + crc_offset))
      return library;
  } catch (const std::bad_alloc&) {
    // Running out of memory is passed on rather than reported as a damaged block.
    throw;
  } catch (const std::exception&) {
    // The decoder's data error: a damaged block.
  }
  return {};
}

const Bytes& embedded_archiver_dll_bytes() {
  // The block's size is the distance between the two symbols the assembly places around the
  // included file.
  static const Bytes library = inflate_archiver_library(
      embedded_archiver_dll_begin, static_cast<std::size_t>(embedded_archiver_dll_end - embedded_archiver_dll_begin));
  return library;
}
