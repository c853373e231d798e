// Raw Deflate against gzip's output with its wrapper taken off; Deflate64 against
// 7zz's packed streams.
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace deflate_decoder_test {

const Bytes deflate_id = {0x04, 0x01, 0x08};
const Bytes deflate64_id = {0x04, 0x01, 0x09};
constexpr std::size_t gzip_header_size = 10;  // no file name with -n
constexpr std::size_t gzip_trailer_size = 8;

Bytes raw_deflate(const Bytes& data, const std::string& level) {
  const Bytes gz = run_tool("gzip -n " + level + " -c < \"$IN\" > \"$OUT\"", data);
  EXPECT_GE(gz.size(), gzip_header_size + gzip_trailer_size);
  return Bytes(gz.begin() + gzip_header_size, gz.end() - gzip_trailer_size);
}

TEST(DeflateDecoder, MatchesGzipInput) {
  struct Case {
    Bytes data;
    const char* level;
    std::size_t chunk;
  };
  const Case cases[] = {{sample_data(1), "-6", 1 << 16},
                        {sample_data(2 << 20), "-9", 1 << 16},
                        {noise(300000), "-1", 4096},  // stored blocks
                        {sample_data(50000), "-6", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.size());
    EXPECT_EQ(decode(deflate_id, {}, raw_deflate(c.data, c.level), c.data.size(), c.chunk), c.data);
  }
}

// Zeros and a 50,000-byte pattern met again after more than 32 KiB: Deflate64's
// longer lengths and distances.
Bytes long_matches() {
  Bytes out(200000, 0);
  const Bytes pattern = noise(50000, 5);
  for (int i = 0; i < 3; ++i) {
    out.insert(out.end(), pattern.begin(), pattern.end());
    const Bytes gap = sample_data(9000, std::uint32_t(i));
    out.insert(out.end(), gap.begin(), gap.end());
  }
  return out;
}

TEST(Deflate64Decoder, MatchesSevenZipsEncoder) {
  struct Case {
    const char* name;
    Bytes data;
    const char* options;
    std::size_t chunk;
  };
  const Case cases[] = {{"text", sample_data(2 << 20), "", 1 << 16},
                        {"long matches", long_matches(), ":x9", 1 << 16},
                        {"long matches, small reads", long_matches(), ":x9", 1},
                        {"noise", noise(300000), "", 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PackedStream stream = seven_zip_packed_stream(c.data, std::string("Deflate64") + c.options, deflate64_id);
    EXPECT_EQ(decode(deflate64_id, {}, stream.packed, c.data.size(), c.chunk), c.data);
  }
}

void expect_data_error(const Bytes& packed, std::uint64_t size, const Bytes& id = deflate_id) {
  try {
    decode(id, {}, packed, size);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error) << e.what();
  }
}

TEST(DeflateDecoder, TruncatedDamagedAndShortStreamsAreDataErrors) {
  const Bytes data = sample_data(100000);
  const Bytes packed = raw_deflate(data, "-6");
  expect_data_error({}, 10);
  expect_data_error(Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)), data.size());
  expect_data_error(packed, data.size() + 1);  // stream ends before the unpack size
  expect_data_error({0xFF, 0xFF, 0xFF, 0xFF}, 10);  // reserved block type
  // A fixed-code block whose first symbol copies from before the start.
  expect_data_error({0x03, 0x02, 0x00}, 10);
  expect_data_error({0x03, 0x02, 0x00}, 10, deflate64_id);
  // A stored block whose length check fails.
  expect_data_error({0x01, 0x05, 0x00, 0xFA, 0xFE, 1, 2, 3, 4, 5}, 5);
}

}  // namespace
