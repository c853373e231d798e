#include "codecs/lzma2_block.h"

#include <algorithm>

#include "codecs/lzma2_chunks.h"
#include "codecs/lzma_core.h"

namespace archiver {
namespace {

// Output decoded between two looks at the stop flag.
constexpr std::size_t decode_step = 1 << 20;

// Appends up to size bytes of input to out; false when the input ended first.
bool copy_bytes(InputBuffer& input, std::size_t size, std::vector<std::uint8_t>& out) {
  while (size > 0) {
    const auto available = input.peek();
    if (available.empty()) return false;
    const std::size_t n = std::min(size, available.size());
    out.insert(out.end(), available.begin(), available.begin() + static_cast<std::ptrdiff_t>(n));
    input.consume(n);
    size -= n;
  }
  return true;
}

// Packed bytes beyond the output they stand for: chunk headers (a few bytes per chunk),
// and one chunk past the limit.
constexpr std::uint64_t header_share = 64;
constexpr std::uint64_t reserve_slack = 1 << 16;

}  // namespace

ChunkRead read_lzma2_chunk(InputBuffer& input, std::vector<std::uint8_t>& out, bool first,
                           std::uint64_t& chunk_total) {
  const auto available = input.peek();
  if (available.empty()) return ChunkRead::ended;
  const std::uint8_t control = available[0];
  if (!first && lzma2::resets_dictionary(control)) return ChunkRead::next_block;
  // The end mark and unknown controls go to the decoder, which stops there.
  if (control == lzma2::control_end || (control < lzma2::control_lzma_flag && control > lzma2::control_stored)) {
    copy_bytes(input, 1, out);
    return ChunkRead::ended;
  }
  const std::size_t at = out.size();
  if (!copy_bytes(input, lzma2::chunk_header_size(control), out)) return ChunkRead::ended;
  const lzma2::ChunkSizes sizes = lzma2::chunk_sizes(out.data() + at);
  chunk_total += sizes.unpacked;
  return copy_bytes(input, sizes.packed, out) ? ChunkRead::chunk : ChunkRead::ended;
}

void read_lzma2_block(InputBuffer& input, Lzma2Block& block, std::uint64_t want_total, std::uint64_t limit) {
  block.end = Lzma2Block::End::last;
  // Room for the most it may hold, taken at once: address space costs nothing until
  // written, while growing step by step copies and frees large blocks, after which the
  // C library serves the windows from its heap and copies them as they grow.
  if (block.packed.capacity() == 0) {
    const std::uint64_t most = std::min(want_total, limit);
    block.packed.reserve(static_cast<std::size_t>(most + most / header_share + reserve_slack));
  }
  for (bool first = block.packed.empty();; first = false) {
    if (block.chunk_total >= want_total) return;
    if (block.chunk_total > limit) {
      block.end = Lzma2Block::End::oversized;
      return;
    }
    const ChunkRead read = read_lzma2_chunk(input, block.packed, first, block.chunk_total);
    if (read == ChunkRead::next_block) block.end = Lzma2Block::End::next_block;
    if (read != ChunkRead::chunk) return;
  }
}

DecodedBlock decode_lzma2_block(std::unique_ptr<InputBuffer> input, std::uint32_t dictionary_size,
                                std::uint64_t unpack_size, std::uint64_t expected_size,
                                const std::atomic<bool>& stop) {
  DecodedBlock result;
  std::size_t produced = 0;
  const std::uint8_t* end = nullptr;
  // Until it wraps, the window holds the output from its start, in one piece; it may
  // move while it grows, so only the last piece tells where it lies in the end.
  const bool in_window = unpack_size <= dictionary_size;
  try {
    result.window = std::make_unique<LzmaCore>(lzma2::widest_props, dictionary_size, unpack_size);
    Lzma2Chunks chunks(*input, *result.window);
    if (!in_window) result.copy.reserve(static_cast<std::size_t>(std::min(unpack_size, expected_size)));
    std::uint64_t left = unpack_size;
    while (left > 0 && !stop.load(std::memory_order_relaxed)) {
      chunks.decode_some(static_cast<std::size_t>(std::min<std::uint64_t>(left, decode_step)));
      // Taken at once, so the window keeps growing as for one stream.
      const auto lent = result.window->lend(decode_step);
      if (lent.empty()) continue;
      if (!in_window) result.copy.insert(result.copy.end(), lent.begin(), lent.end());
      produced += lent.size();
      end = lent.data() + lent.size();
      left -= lent.size();
    }
  } catch (...) {
    result.error = std::current_exception();
  }
  if (in_window) {
    if (produced != 0) result.bytes = {end - produced, produced};
  } else {
    result.window.reset();
    result.bytes = result.copy;
  }
  return result;
}

}  // namespace archiver
