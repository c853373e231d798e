#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace lzma2_decoder_test {

const Bytes lzma2_id = {0x21};

struct Lzma2Case {
  const char* name;
  Bytes data;
  std::uint32_t dictionary;
  const char* extra;  // further lzma2 options
  std::size_t chunk;
};

Bytes make_lzma2(const Bytes& data, std::uint32_t dictionary, const std::string& extra) {
  return run_tool("xz --format=raw --lzma2=dict=" + std::to_string(dictionary) + extra +
                      " -c \"$IN\" > \"$OUT\"",
                  data);
}

Bytes mixed(std::size_t text, std::size_t random) {
  Bytes out = sample_data(text, 7);
  const Bytes tail = noise(random, 8);
  out.insert(out.end(), tail.begin(), tail.end());
  const Bytes more = sample_data(text, 7);  // repeats the start: a match across stored data
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

class Lzma2RoundTrip : public ::testing::TestWithParam<Lzma2Case> {};

TEST_P(Lzma2RoundTrip, MatchesInputByteForByte) {
  const Lzma2Case& c = GetParam();
  const Bytes packed = make_lzma2(c.data, c.dictionary, c.extra);
  const Bytes props = {lzma2_dictionary_code(c.dictionary)};
  EXPECT_EQ(decode(lzma2_id, props, packed, c.data.size(), c.chunk), c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Lzma2RoundTrip,
    ::testing::Values(
        Lzma2Case{"one_byte", sample_data(1), 1 << 20, "", 1 << 16},
        Lzma2Case{"many_chunks", sample_data(5 << 20), 8 << 20, "", 1 << 16},
        // Incompressible data goes into stored chunks, between LZMA chunks.
        Lzma2Case{"stored_chunks", mixed(300000, 400000), 1 << 20, "", 3000},
        Lzma2Case{"stored_only", noise(200000), 1 << 16, "", 1 << 16},
        Lzma2Case{"window_wraps", mixed(700000, 200000), 1 << 16, "", 1 << 20},
        // The window grows with the output to the dictionary size, then wraps.
        Lzma2Case{"window_grows_then_wraps", sample_data(5 << 20, 9), 3 << 20, "", 1 << 16},
        Lzma2Case{"chunk_props", sample_data(400000), 1 << 20, ",lc=1,lp=3,pb=4", 1 << 12},
        Lzma2Case{"single_byte_reads", sample_data(20000), 1 << 12, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

void expect_data_error(const Bytes& props, const Bytes& packed, std::uint64_t size) {
  try {
    decode(lzma2_id, props, packed, size);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error) << e.what();
  }
}

TEST(Lzma2Decoder, TruncatedInputIsADataError) {
  const Bytes data = mixed(200000, 100000);
  const Bytes packed = make_lzma2(data, 1 << 20, "");
  const Bytes props = {lzma2_dictionary_code(1 << 20)};
  for (const std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{6}, packed.size() / 3,
                                 packed.size() / 2, packed.size() - 2}) {
    SCOPED_TRACE(keep);
    expect_data_error(props, Bytes(packed.begin(), packed.begin() + keep), data.size());
  }
}

// The end byte after the last chunk is not needed to produce the unpack size.
TEST(Lzma2Decoder, EndByteMayBeMissing) {
  const Bytes data = sample_data(10000);
  Bytes packed = make_lzma2(data, 1 << 20, "");
  ASSERT_EQ(packed.back(), 0);
  packed.pop_back();
  EXPECT_EQ(decode(lzma2_id, {lzma2_dictionary_code(1 << 20)}, packed, data.size()), data);
}

TEST(Lzma2Decoder, EndMarkerBeforeTheUnpackSizeIsADataError) {
  const Bytes data = sample_data(10000);
  const Bytes packed = make_lzma2(data, 1 << 20, "");
  expect_data_error({lzma2_dictionary_code(1 << 20)}, packed, data.size() + 1);
}

// A forged header may claim a 4 GiB dictionary and a huge size: memory follows the
// data that is really there, and its end is an error.
TEST(Lzma2Decoder, HugeClaimsOnSmallDataFailCleanly) {
  const Bytes data = sample_data(3 << 20);
  const Bytes packed = make_lzma2(data, 8 << 20, "");
  expect_data_error({40}, packed, std::uint64_t{1} << 40);
}

TEST(Lzma2Decoder, BadChunkHeadersAreDataErrors) {
  const Bytes props = {0x10};
  expect_data_error(props, {0x03, 0, 0}, 1);               // no such control byte
  expect_data_error(props, {0x02, 0, 0, 'a'}, 1);          // first chunk keeps a dictionary
  expect_data_error(props, {0x80, 0, 0, 0, 4, 0, 0, 0, 0, 0}, 1);  // LZMA chunk without props
  expect_data_error(props, {0xE0, 0, 0, 0, 4, 225, 0, 0, 0, 0, 0}, 1);  // props out of range
  expect_data_error(props, {0xE0, 0, 0, 0, 4, 0x12, 0, 0, 0, 0, 0}, 1);  // lc + lp above 4
  expect_data_error({41}, {0x01, 0, 0, 'a'}, 1);           // dictionary code out of range
  expect_data_error({}, {0x01, 0, 0, 'a'}, 1);             // property missing
}

TEST(Lzma2Decoder, HandMadeStoredChunksAndUnpackSizeLimit) {
  // Two stored chunks: "ab" with a dictionary reset, then "cde".
  const Bytes packed = {0x01, 0x00, 0x01, 'a', 'b', 0x02, 0x00, 0x02, 'c', 'd', 'e', 0x00};
  EXPECT_EQ(decode(lzma2_id, {0}, packed, 5), (Bytes{'a', 'b', 'c', 'd', 'e'}));
  EXPECT_EQ(decode(lzma2_id, {0}, packed, 3), (Bytes{'a', 'b', 'c'}));
  expect_data_error({0}, packed, 6);
}

TEST(Lzma2Decoder, DamagedInputNeverReadsOrWritesOutOfBounds) {
  const Bytes data = mixed(40000, 5000);
  const Bytes packed = make_lzma2(data, 1 << 12, "");
  const Bytes props = {lzma2_dictionary_code(1 << 12)};
  std::uint32_t state = 99;
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = packed;
    for (int flips = 0; flips < 2; ++flips) {
      state = state * 1103515245u + 12345u;
      damaged[state % damaged.size()] ^= static_cast<std::uint8_t>(1u << (state >> 29));
    }
    try {
      EXPECT_EQ(decode(lzma2_id, props, damaged, data.size(), 1000).size(), data.size());
    } catch (const archiver::ArchiveError& e) {
      EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
    }
  }
}

}  // namespace
