// Runs our LZMA decoder and lzma-dev's on the same bytes, as LZMA or LZMA2, fed the same
// way; any difference in output or in how the stream ended is a crash.
//
// Input: mode byte (bit 0: LZMA2; bit 1: size unknown, the end mark ends it; bits 2-4:
// input block size; bits 5-7: output read size), then for LZMA the lc/lp/pb byte and a
// dictionary byte, for LZMA2 the dictionary code; two bytes of unpack size in KiB (up to
// max_fuzz_kib) plus one; then the packed stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codecs/lzma_core.h"
#include "lzma_stream_drivers.h"
#include "reference_lzma_core.h"

namespace {

using lzma_reference::Decoded;

constexpr std::size_t block_sizes[8] = {1, 2, 5, 16, 47, 256, 4096, 1 << 18};
constexpr std::size_t read_sizes[8] = {1, 3, 64, 273, 1000, 4096, 1 << 16, 1 << 20};
constexpr std::uint8_t max_fuzz_dictionary_code = 24;  // 16 MiB: memory stays small
// Output beyond what a few KiB of input can reach only costs time.
constexpr std::uint64_t max_fuzz_kib = 1024;

void expect_same(const Decoded& ours, const Decoded& reference) {
  if (ours.ending != reference.ending || ours.output != reference.output) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lzma_reference;
  if (size < 5) return 0;
  const std::uint8_t mode = data[0];
  const bool lzma2 = mode & 1;
  const Feed feed{block_sizes[(mode >> 2) & 7], read_sizes[mode >> 5]};
  std::size_t at = lzma2 ? 2 : 3;
  const std::uint64_t kib = (std::uint64_t{data[at]} | (std::uint64_t{data[at + 1]} << 8)) % max_fuzz_kib + 1;
  at += 2;
  const std::uint64_t unpack_size = (mode & 2) && !lzma2 ? unknown_size : kib << 10;
  if (size < at) return 0;
  const std::vector<std::uint8_t> packed(data + at, data + size);
  if (lzma2) {
    const std::uint8_t code = data[1] % (max_fuzz_dictionary_code + 1);
    expect_same(decode_lzma2_stream<archiver::LzmaCore>(code, packed, unpack_size, feed),
                decode_lzma2_stream<ReferenceLzmaCore>(code, packed, unpack_size, feed));
  } else {
    const std::uint32_t dictionary = 1u << (12 + data[2] % 13);
    const std::vector<std::uint8_t> properties = {data[1], static_cast<std::uint8_t>(dictionary),
                                                  static_cast<std::uint8_t>(dictionary >> 8),
                                                  static_cast<std::uint8_t>(dictionary >> 16),
                                                  static_cast<std::uint8_t>(dictionary >> 24)};
    expect_same(decode_lzma_stream<archiver::LzmaCore>(properties, packed, unpack_size, feed),
                decode_lzma_stream<ReferenceLzmaCore>(properties, packed, unpack_size, feed));
  }
  return 0;
}
