// LZMA2 streams read from a file, where blocks are found from the chunk headers and
// each thread reads its own, and streams read in order, where the reader decodes the
// first block as it reads it: both must end as one thread decoding the whole stream
// does, sound streams or forged ones: with the same bytes, or with the same error after
// the same bytes as far as each got.
// The streams are made here with no tools, so this runs under Windows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "codec_test_helpers.h"
#include "codecs/lzma2_decoder.h"
#include "core/archive_error.h"
#include "core/random_access_file.h"

namespace lzma2_file_blocks_test {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t dictionary_code_1m = 16;
constexpr std::size_t stored_chunk_max = 1 << 16;
constexpr std::size_t mib = 1 << 20;

// A stream built chunk by chunk, with the data its sound chunks stand for.
struct Stream {
  Bytes packed;
  Bytes data;
  std::uint32_t state = 7;

  std::uint8_t next_byte() {
    state = state * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(state >> 24);
  }
  // A stored chunk whose header claims `claimed` bytes and which carries `actual`.
  Stream& stored(bool reset, std::size_t claimed, std::size_t actual) {
    packed.push_back(reset ? 0x01 : 0x02);
    packed.push_back(static_cast<std::uint8_t>((claimed - 1) >> 8));
    packed.push_back(static_cast<std::uint8_t>(claimed - 1));
    for (std::size_t i = 0; i < actual; ++i) {
      const std::uint8_t b = next_byte();
      packed.push_back(b);
      data.push_back(b);
    }
    return *this;
  }
  // Blocks of sound stored chunks.
  Stream& blocks(std::size_t count, std::size_t size) {
    for (std::size_t b = 0; b < count; ++b)
      for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(stored_chunk_max, size - done);
        stored(done == 0, n, n);
        done += n;
      }
    return *this;
  }
  // An LZMA chunk that resets everything and claims 2 MiB of output from a few bytes.
  Stream& forged_lzma(std::size_t packed_bytes) {
    const std::size_t unpacked = 2 * mib;
    packed.push_back(static_cast<std::uint8_t>(0xE0 | ((unpacked - 1) >> 16)));
    packed.push_back(static_cast<std::uint8_t>((unpacked - 1) >> 8));
    packed.push_back(static_cast<std::uint8_t>(unpacked - 1));
    packed.push_back(static_cast<std::uint8_t>((packed_bytes - 1) >> 8));
    packed.push_back(static_cast<std::uint8_t>(packed_bytes - 1));
    packed.push_back(0x5D);
    for (std::size_t i = 0; i < packed_bytes; ++i) packed.push_back(next_byte());
    return *this;
  }
  Stream& byte(std::uint8_t b) {
    packed.push_back(b);
    return *this;
  }
};

struct Case {
  const char* name;
  Stream stream;
  std::int64_t size_change;  // of the unpack size against the sound chunks' data
  bool sound;                // the data is what comes out, with no error
};

std::vector<Case> cases() {
  std::vector<Case> c;
  c.push_back({"one_block", Stream().blocks(1, 2 * mib), 0, true});
  c.push_back({"many_small_blocks", Stream().blocks(50, 3000), 0, true});
  // The second block starts beyond the reader's input buffer.
  c.push_back({"second_block_past_the_reader_buffer", Stream().blocks(1, 600000).blocks(3, 300000), 0, true});
  // And beyond the look-ahead of a stream read in order.
  c.push_back({"second_block_past_the_look_ahead", Stream().blocks(1, 17 * mib).blocks(3, 300000), 0, true});
  c.push_back({"unpack_size_ends_in_a_block", Stream().blocks(6, 200000), -150000, true});
  c.push_back({"unpack_size_past_the_end", Stream().blocks(4, 200000).byte(0x00), 1, false});
  // Headers that lie about their sizes, in the second block.
  c.push_back({"chunk_claims_more_than_it_holds",
               Stream().blocks(1, 100000).stored(true, 1000, 1000).stored(false, 65536, 900).blocks(2, 100000), 0,
               false});
  c.push_back({"chunk_claims_less_than_it_holds",
               Stream().blocks(1, 100000).stored(true, 1000, 3000).blocks(2, 100000), 0, false});
  // A chunk that claims to run past the end of the stream.
  c.push_back({"last_chunk_runs_past_the_end", Stream().blocks(3, 100000).stored(true, 65536, 10), 100, false});
  // Block after block claiming much output from little data, past the dictionary.
  Stream forged;
  for (int i = 0; i < 40; ++i) forged.forged_lzma(20);
  c.push_back({"forged_huge_chunks", forged, std::int64_t{1} << 40, false});
  c.push_back({"end_mark_inside", Stream().blocks(2, 100000).byte(0x00).blocks(2, 100000), 0, false});
  c.push_back({"unknown_control_in_a_later_block", Stream().blocks(3, 100000).byte(0x05).blocks(1, 1000), 0, false});
  return c;
}

struct Outcome {
  Bytes out;
  std::optional<archiver::ErrorKind> error;
};

Outcome read_out(archiver::InStream& stream, std::size_t piece) {
  Outcome o;
  Bytes scratch(piece);
  try {
    for (;;) {
      const auto got = stream.read_view(scratch.data(), scratch.size());
      if (got.empty()) break;
      o.out.insert(o.out.end(), got.begin(), got.end());
    }
  } catch (const archiver::ArchiveError& e) {
    o.error = e.kind();
  }
  return o;
}

// The stream lies inside a file, between bytes that would read as more blocks.
archiver::InStreamPtr in_file(const Bytes& packed) {
  Bytes file(37, 0xAB);
  file.insert(file.end(), packed.begin(), packed.end());
  for (int i = 0; i < 200; ++i) file.insert(file.end(), {0x01, 0x00, 0x00, 0x55});
  return archiver::make_range_stream(archiver::make_memory_file(file.data(), file.size()), 37, packed.size());
}

// How much comes out ahead of damage depends on how the input was buffered.
void expect_agree(const Outcome& got, const Outcome& one) {
  EXPECT_EQ(got.error, one.error);
  if (!one.error) {
    EXPECT_TRUE(got.out == one.out) << got.out.size() << " bytes against " << one.out.size();
    return;
  }
  const std::size_t common = std::min(got.out.size(), one.out.size());
  EXPECT_TRUE(std::equal(got.out.begin(), got.out.begin() + static_cast<std::ptrdiff_t>(common), one.out.begin()))
      << "the bytes before the error differ";
}

Outcome decode(const Case& c, archiver::InStreamPtr input, std::size_t threads) {
  const std::uint64_t size = static_cast<std::uint64_t>(static_cast<std::int64_t>(c.stream.data.size()) + c.size_change);
  auto stream = archiver::make_lzma2_decoder({dictionary_code_1m}, std::move(input), size, threads);
  return read_out(*stream, 100000);
}

class Lzma2FileBlocks : public ::testing::TestWithParam<Case> {};

TEST_P(Lzma2FileBlocks, HandOutWhatOneThreadDoes) {
  const Case& c = GetParam();
  const Outcome one = decode(c, std::make_unique<codec_test::MemoryStream>(c.stream.packed), 1);
  if (c.sound) {
    const std::size_t size = static_cast<std::size_t>(static_cast<std::int64_t>(c.stream.data.size()) + c.size_change);
    EXPECT_TRUE(one.out == Bytes(c.stream.data.begin(), c.stream.data.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_FALSE(one.error.has_value());
  } else {
    EXPECT_EQ(one.error, archiver::ErrorKind::data_error);
  }
  for (const std::size_t threads : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    expect_agree(decode(c, in_file(c.stream.packed), threads), one);
    expect_agree(decode(c, std::make_unique<codec_test::MemoryStream>(c.stream.packed), threads), one);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, Lzma2FileBlocks, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that stops while blocks read from the file are under way.
TEST(Lzma2FileBlocksDropped, JoinsItsThreads) {
  Stream s;
  s.blocks(30, 300000);
  for (const std::size_t read : {std::size_t{0}, std::size_t{10}, std::size_t{1} << 20}) {
    SCOPED_TRACE(read);
    auto stream = archiver::make_lzma2_decoder({dictionary_code_1m}, in_file(s.packed), s.data.size(), 4);
    Bytes out(read);
    EXPECT_EQ(stream->read(out.data(), out.size()), read);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), s.data.begin()));
  }
}

}  // namespace
