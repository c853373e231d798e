// LZMA2 streams with dictionary resets, which decode block by block on several threads.
// Raw streams that xz makes are joined: each starts with a dictionary reset, so the
// join is one stream whose blocks are the parts.
#include <gtest/gtest.h>

#include <numeric>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace lzma2_blocks_test {

const Bytes lzma2_id = {0x21};
constexpr std::uint32_t dictionary = 1 << 20;

struct Part {
  Bytes data;
  const char* options;  // further xz lzma2 options
};

struct Joined {
  Bytes data;
  Bytes packed;
  std::vector<std::size_t> starts;  // of each part, in the packed and in the data
  std::vector<std::size_t> data_starts;
};

// The end byte of every part but the last is dropped.
Joined join(const std::vector<Part>& parts) {
  Joined j;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Bytes packed = run_tool(std::string("xz --format=raw --lzma2=preset=1,dict=") + std::to_string(dictionary) +
                                parts[i].options + " -c \"$IN\" > \"$OUT\"",
                            parts[i].data);
    EXPECT_EQ(packed.back(), 0);
    if (i + 1 < parts.size()) packed.pop_back();
    j.starts.push_back(j.packed.size());
    j.data_starts.push_back(j.data.size());
    j.packed.insert(j.packed.end(), packed.begin(), packed.end());
    j.data.insert(j.data.end(), parts[i].data.begin(), parts[i].data.end());
  }
  return j;
}

std::vector<Part> many(std::size_t count, std::size_t size) {
  std::vector<Part> parts;
  for (std::size_t i = 0; i < count; ++i) parts.push_back({sample_data(size + i * 37, std::uint32_t(i + 1)), ""});
  return parts;
}

struct BlocksCase {
  const char* name;
  std::vector<Part> parts;
  std::size_t read_size;
};

class Lzma2Blocks : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(Lzma2Blocks, MatchTheJoinedInput) {
  const BlocksCase& c = GetParam();
  const Joined j = join(c.parts);
  const Bytes props = {lzma2_dictionary_code(dictionary)};
  EXPECT_EQ(decode(lzma2_id, props, j.packed, j.data.size(), c.read_size), j.data);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Lzma2Blocks,
    ::testing::Values(
        BlocksCase{"many_blocks", many(40, 30000), 1 << 16},
        BlocksCase{"many_blocks_small_reads", many(12, 5000), 777},
        BlocksCase{"blocks_of_several_chunks", many(5, 3 << 20), 1 << 20},
        // A stored chunk that resets the dictionary starts a block too.
        BlocksCase{"stored_blocks", {{noise(70000, 3), ""}, {sample_data(90000, 4), ""}, {noise(5000, 5), ""}},
                   4096},
        // Past the size a thread holds: that block and the rest decode on the caller's thread.
        BlocksCase{"oversized_block_between",
                   {{sample_data(100000, 6), ""}, {sample_data(34 << 20, 7), ""}, {sample_data(100000, 8), ""}},
                   1 << 20},
        BlocksCase{"chunk_props_per_block",
                   {{sample_data(200000, 9), ",lc=1,lp=3,pb=4"}, {sample_data(200000, 10), ",lc=4,lp=0,pb=0"}},
                   1 << 16}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads until the decoder fails; returns what it handed out before (read_view loses
// none of it to the throw).
Bytes read_until_error(archiver::InStream& stream, archiver::ErrorKind& kind) {
  Bytes out;
  Bytes scratch(1 << 16);
  try {
    for (;;) {
      const auto got = stream.read_view(scratch.data(), scratch.size());
      if (got.empty()) break;
      out.insert(out.end(), got.begin(), got.end());
    }
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    kind = e.kind();
  }
  return out;
}

archiver::InStreamPtr lzma2_stream(Bytes packed, std::uint64_t size) {
  archiver::CoderSpec coder;
  coder.method_id = lzma2_id;
  coder.properties = {lzma2_dictionary_code(dictionary)};
  coder.in_streams = coder.out_streams = 1;
  std::vector<archiver::InStreamPtr> inputs;
  inputs.push_back(memory_stream(std::move(packed)));
  return archiver::make_decoder(coder, std::move(inputs), size, {});
}

// Damage in one block: every block before it comes out whole, nothing wrong comes out,
// and the error is the one a single stream gives.
TEST(Lzma2Blocks, DamagedBlockFailsAfterTheBlocksBeforeIt) {
  const Joined j = join(many(10, 60000));
  for (const std::size_t damaged : {std::size_t{0}, std::size_t{4}, std::size_t{9}}) {
    SCOPED_TRACE(damaged);
    Bytes packed = j.packed;
    // Inside the range-coded data, past the chunk header.
    packed[j.starts[damaged] + 40] ^= 0x55;
    packed[j.starts[damaged] + 41] ^= 0xAA;
    auto stream = lzma2_stream(packed, j.data.size());
    archiver::ErrorKind kind{};
    const Bytes out = read_until_error(*stream, kind);
    EXPECT_EQ(kind, archiver::ErrorKind::data_error);
    EXPECT_GE(out.size(), j.data_starts[damaged]);
    ASSERT_LE(out.size(), j.data.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), j.data.begin()));
  }
}

TEST(Lzma2Blocks, TruncationAndEarlyEndAreDataErrors) {
  const Joined j = join(many(6, 40000));
  for (const std::size_t keep : {j.starts[1], j.starts[3] + 3, j.starts[5] + 100, j.packed.size() - 2}) {
    SCOPED_TRACE(keep);
    auto stream = lzma2_stream(Bytes(j.packed.begin(), j.packed.begin() + static_cast<std::ptrdiff_t>(keep)),
                               j.data.size());
    archiver::ErrorKind kind{};
    const Bytes out = read_until_error(*stream, kind);
    EXPECT_EQ(kind, archiver::ErrorKind::data_error);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), j.data.begin()));
  }
  // The end mark before the unpack size.
  auto stream = lzma2_stream(j.packed, j.data.size() + 1);
  archiver::ErrorKind kind{};
  EXPECT_EQ(read_until_error(*stream, kind).size(), j.data.size());
  EXPECT_EQ(kind, archiver::ErrorKind::data_error);
}

// A reader that stops early (an error of its own, a cancel) leaves blocks under way:
// the decoder's end stops and joins their threads without waiting for the rest.
TEST(Lzma2Blocks, DroppedHalfWayWhileBlocksDecode) {
  const Joined j = join(many(30, 200000));
  for (const std::size_t read : {std::size_t{0}, std::size_t{1}, std::size_t{300000}, std::size_t{3000000}}) {
    SCOPED_TRACE(read);
    auto stream = lzma2_stream(j.packed, j.data.size());
    Bytes out(read);
    EXPECT_EQ(stream->read(out.data(), out.size()), read);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), j.data.begin()));
  }
}

// A forged header claims a 4 GiB dictionary and a huge size over many blocks: memory
// follows the data, and its end is an error.
TEST(Lzma2Blocks, HugeClaimsStayBounded) {
  const Joined j = join(many(8, 100000));
  archiver::CoderSpec coder;
  coder.method_id = lzma2_id;
  coder.properties = {40};
  coder.in_streams = coder.out_streams = 1;
  std::vector<archiver::InStreamPtr> inputs;
  inputs.push_back(memory_stream(j.packed));
  auto stream = archiver::make_decoder(coder, std::move(inputs), std::uint64_t{1} << 40, {});
  archiver::ErrorKind kind{};
  EXPECT_EQ(read_until_error(*stream, kind), j.data);
  EXPECT_EQ(kind, archiver::ErrorKind::data_error);
}

}  // namespace
