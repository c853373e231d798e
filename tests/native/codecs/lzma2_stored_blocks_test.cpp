// LZMA2 streams of stored blocks, made here with no tools, so the block threads run
// under Windows too: every block starts with a stored chunk that resets the dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "codec_test_helpers.h"
#include "codecs/decoder_factory.h"
#include "codecs/lzma2_decoder.h"
#include "core/archive_error.h"

namespace lzma2_stored_blocks_test {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t stored_chunk_max = 1 << 16;
constexpr std::uint8_t dictionary_code_1m = 16;  // (2 | 0) << (8 + 11)

struct StoredStream {
  Bytes data;
  Bytes packed;
  std::vector<std::size_t> block_starts;  // in packed
};

// Blocks of the given sizes, in stored chunks; the end byte closes the stream.
StoredStream stored_blocks(const std::vector<std::size_t>& sizes) {
  StoredStream s;
  std::uint32_t state = 5;
  for (const std::size_t block_size : sizes) {
    s.block_starts.push_back(s.packed.size());
    for (std::size_t done = 0; done < block_size;) {
      const std::size_t n = std::min(stored_chunk_max, block_size - done);
      s.packed.push_back(done == 0 ? 0x01 : 0x02);
      s.packed.push_back(static_cast<std::uint8_t>((n - 1) >> 8));
      s.packed.push_back(static_cast<std::uint8_t>(n - 1));
      for (std::size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        const auto byte = static_cast<std::uint8_t>(state >> 24);
        s.packed.push_back(byte);
        s.data.push_back(byte);
      }
      done += n;
    }
  }
  s.packed.push_back(0x00);
  return s;
}

StoredStream stored_blocks(std::size_t blocks, std::size_t block_size) {
  return stored_blocks(std::vector<std::size_t>(blocks, block_size));
}

archiver::InStreamPtr lzma2_over(Bytes packed, std::uint64_t size) {
  archiver::CoderSpec coder;
  coder.method_id = {0x21};
  coder.properties = {dictionary_code_1m};
  std::vector<archiver::InStreamPtr> inputs;
  inputs.push_back(std::make_unique<codec_test::MemoryStream>(std::move(packed)));
  return archiver::make_decoder(coder, std::move(inputs), size, {});
}

// What the stream hands out before it fails or ends; kind is set on a failure.
Bytes read_out(archiver::InStream& stream, std::optional<archiver::ErrorKind>& kind, std::size_t piece) {
  Bytes out;
  Bytes scratch(piece);
  try {
    for (;;) {
      const auto got = stream.read_view(scratch.data(), scratch.size());
      if (got.empty()) break;
      out.insert(out.end(), got.begin(), got.end());
    }
  } catch (const archiver::ArchiveError& e) {
    kind = e.kind();
  }
  return out;
}

TEST(Lzma2StoredBlocks, ComeOutInOrder) {
  struct Case {
    std::size_t blocks, block_size, piece;
  };
  for (const Case c : {Case{1, 1000, 100}, Case{2, 70000, 4096}, Case{40, 100000, 1 << 16}, Case{9, 300000, 777}}) {
    SCOPED_TRACE(c.blocks);
    const StoredStream s = stored_blocks(c.blocks, c.block_size);
    auto stream = lzma2_over(s.packed, s.data.size());
    std::optional<archiver::ErrorKind> kind;
    EXPECT_EQ(read_out(*stream, kind, c.piece), s.data);
    EXPECT_FALSE(kind.has_value());
  }
}

// A bad chunk header in one block: the blocks before come out whole, then a data error.
TEST(Lzma2StoredBlocks, BadBlockFailsAfterTheOnesBefore) {
  const std::size_t block_size = 200000;
  const StoredStream s = stored_blocks(12, block_size);
  for (const std::size_t bad : {std::size_t{1}, std::size_t{6}, std::size_t{11}}) {
    SCOPED_TRACE(bad);
    Bytes packed = s.packed;
    packed[s.block_starts[bad] + 3 + stored_chunk_max] = 0x07;  // its second chunk's control byte
    auto stream = lzma2_over(packed, s.data.size());
    std::optional<archiver::ErrorKind> kind;
    const Bytes out = read_out(*stream, kind, 1 << 16);
    EXPECT_EQ(kind, archiver::ErrorKind::data_error);
    EXPECT_EQ(out.size(), bad * block_size + stored_chunk_max);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), s.data.begin()));
  }
}

// Few threads leave little memory: a block larger than half of it waits for the blocks
// before to go out, and one that is still too large then, with all after it, decodes
// on the reader's thread.
TEST(Lzma2StoredBlocks, ThreadCountsAndBlocksTooLargeForTheirMemory) {
  const std::size_t mib = 1 << 20;
  const StoredStream s = stored_blocks({200000, 20 * mib, 300000, 40 * mib, 100000, 3 * mib, 3 * mib});
  for (const std::size_t threads : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{16}}) {
    SCOPED_TRACE(threads);
    auto stream = archiver::make_lzma2_decoder(
        {dictionary_code_1m}, std::make_unique<codec_test::MemoryStream>(s.packed), s.data.size(), threads);
    std::optional<archiver::ErrorKind> kind;
    EXPECT_TRUE(read_out(*stream, kind, 1 << 16) == s.data);
    EXPECT_FALSE(kind.has_value());
  }
}

// A reader that stops while blocks are under way: the decoder's end joins its threads.
TEST(Lzma2StoredBlocks, DroppedWhileBlocksDecode) {
  const StoredStream s = stored_blocks(30, 300000);
  for (const std::size_t read : {std::size_t{0}, std::size_t{10}, std::size_t{1} << 20}) {
    SCOPED_TRACE(read);
    auto stream = lzma2_over(s.packed, s.data.size());
    Bytes out(read);
    EXPECT_EQ(stream->read(out.data(), out.size()), read);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), s.data.begin()));
  }
}

}  // namespace
