/*
 * Checks the LZMA decoder against streams made by the xz tool in .lzma form: round trips over
 * sizes, dictionaries, literal settings and read sizes, stopping at an unpack size short of the
 * end marker, empty output, and data errors for truncated, overlong, badly described and
 * bit-flipped input. make_lzma splits the tool's file into the property bytes and the packed
 * stream, and decode from the support header runs the decoder over them.
 */
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace lzma_decoder_test {

const Bytes lzma_id = {0x03, 0x01, 0x01};
constexpr std::size_t lzma_header_size = 13;  // 5 property bytes, 8-byte size

struct LzmaStream {
  Bytes properties;
  Bytes packed;
};

// .lzma files carry the coder's five property bytes ahead of the raw stream.
LzmaStream make_lzma(const Bytes& data, const std::string& options) {
  const Bytes file = run_tool("xz --format=lzma " + options + " -c \"$IN\" > \"$OUT\"", data);
  EXPECT_GE(file.size(), lzma_header_size);
  // Bytes 5 to 12 hold the stored size and are dropped, since each test hands decode the size
  // itself; a 100-byte file gives 5 property bytes and 87 packed bytes.
  return {Bytes(file.begin(), file.begin() + 5), Bytes(file.begin() + lzma_header_size, file.end())};
}

struct LzmaCase {
  const char* name;
  std::size_t size;
  const char* options;
  // Passed to decode as its last argument; the cases range it from 7 up to 1 << 22, above the data
  // size.
  std::size_t chunk;
};

class LzmaRoundTrip : public ::testing::TestWithParam<LzmaCase> {};

TEST_P(LzmaRoundTrip, MatchesInputByteForByte) {
  const LzmaCase& c = GetParam();
  const Bytes data = sample_data(c.size);
  const LzmaStream s = make_lzma(data, c.options);
  EXPECT_EQ(decode(lzma_id, s.properties, s.packed, data.size(), c.chunk), data);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LzmaRoundTrip,
    ::testing::Values(LzmaCase{"one_byte", 1, "", 1 << 16},
                      LzmaCase{"small_odd_reads", 5000, "", 7},
                      LzmaCase{"default_preset", 1 << 20, "", 1 << 16},
                      // A dictionary smaller than the data makes the window wrap.
                      LzmaCase{"window_wraps", 600000, "--lzma1=dict=4KiB", 4096},
                      LzmaCase{"window_grows_then_wraps", 5 << 20, "--lzma1=dict=3MiB", 1 << 16},
                      LzmaCase{"wide_literal_context", 200000, "--lzma1=lc=4,lp=0,pb=0", 1000},
                      LzmaCase{"large_reads", 3 << 20, "-1", 1 << 22}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LzmaDecoder, StopsAtTheUnpackSizeBeforeTheEndMarker) {
  const Bytes data = sample_data(100000);
  const LzmaStream s = make_lzma(data, "");
  // 77777 of 100000 bytes: the decoder must stop there, although the stream goes on to its end
  // marker.
  const Bytes prefix(data.begin(), data.begin() + 77777);
  EXPECT_EQ(decode(lzma_id, s.properties, s.packed, prefix.size()), prefix);
}

TEST(LzmaDecoder, EmptyOutputNeedsNoInput) {
  // With a size of zero and no packed bytes, the decoder must return nothing rather than fail for
  // lack of input.
  EXPECT_TRUE(decode(lzma_id, {0x5D, 0, 0, 1, 0}, {}, 0).empty());
}

// Fails the test if decode returns; an ArchiveError of any other kind fails too, and other
// exceptions propagate.
void expect_data_error(const Bytes& properties, const Bytes& packed, std::uint64_t size) {
  try {
    decode(lzma_id, properties, packed, size);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error) << e.what();
  }
}

TEST(LzmaDecoder, TruncatedInputIsADataError) {
  const Bytes data = sample_data(200000);
  const LzmaStream s = make_lzma(data, "");
  // Cuts at 0, 3 and 5 bytes fall inside the start of the stream; the others fall in its middle
  // and near its end.
  for (const std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{5}, s.packed.size() / 2,
                                 s.packed.size() - 30}) {
    SCOPED_TRACE(keep);
    expect_data_error(s.properties, Bytes(s.packed.begin(), s.packed.begin() + keep), data.size());
  }
}

TEST(LzmaDecoder, SizeBeyondTheEndMarkerIsADataError) {
  const Bytes data = sample_data(1000);
  const LzmaStream s = make_lzma(data, "");  // xz ends .lzma streams with a marker
  // One byte past the data, so the end marker comes before the size is reached.
  expect_data_error(s.properties, s.packed, data.size() + 1);
}

TEST(LzmaDecoder, BadPropertiesAreADataError) {
  expect_data_error({225, 0, 0, 1, 0}, Bytes(16, 0), 10);  // lc/lp/pb byte out of range
  expect_data_error({0x5D, 0, 0}, Bytes(16, 0), 10);       // too short
  expect_data_error({0x5D, 0, 0, 1, 0}, Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 10);  // first byte not 0
}

TEST(LzmaDecoder, DamagedInputNeverReadsOrWritesOutOfBounds) {
  const Bytes data = sample_data(50000);
  const LzmaStream s = make_lzma(data, "--lzma1=dict=4KiB");
  std::uint32_t state = 12345;
  for (int round = 0; round < 200; ++round) {
    Bytes damaged = s.packed;
    for (int flips = 0; flips < 3; ++flips) {
      state = state * 1103515245u + 12345u;
      // Flips one bit, chosen by state >> 29 as 0 to 7, at a position from byte 5 onward.
      damaged[5 + state % (damaged.size() - 5)] ^= static_cast<std::uint8_t>(1u << (state >> 29));
    }
    try {
      // Damage may go unnoticed, but then exactly the told size must come out.
      EXPECT_EQ(decode(lzma_id, s.properties, damaged, data.size(), 4096).size(), data.size());
    } catch (const archiver::ArchiveError& e) {
      EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
    }
  }
}

}  // namespace
