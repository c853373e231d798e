// BZip2 against the bzip2 tool's streams, made at test time.
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace bzip2_decoder_test {

const Bytes bzip2_id = {0x04, 0x02, 0x02};

Bytes bzip2(const Bytes& data, const std::string& level) {
  return run_tool("bzip2 " + level + " -c < \"$IN\" > \"$OUT\"", data);
}

Bytes concatenated(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Long runs: the run-length steps before and after the transform.
Bytes runs() {
  Bytes out(300000, 'a');
  for (std::size_t n = 1; n < 600; n += 7) out.insert(out.end(), n, static_cast<std::uint8_t>(n));
  const Bytes tail = sample_data(20000, 9);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

TEST(Bzip2Decoder, MatchesTheBzip2Tool) {
  struct Case {
    const char* name;
    Bytes data;
    const char* level;
    std::size_t chunk;
  };
  const Case cases[] = {{"one byte", sample_data(1), "-9", 1 << 16},
                        {"text, 900k blocks", sample_data(2 << 20), "-9", 1 << 16},
                        {"noise, 100k blocks", noise(350000), "-1", 4096},
                        {"runs", runs(), "-2", 1 << 16},
                        {"small reads", sample_data(150000), "-1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(bzip2_id, {}, bzip2(c.data, c.level), c.data.size(), c.chunk), c.data);
  }
}

TEST(Bzip2Decoder, ReadsConcatenatedStreamsOfDifferentLevels) {
  const Bytes a = sample_data(250000, 3), b = noise(120000, 4);
  const Bytes packed = concatenated(bzip2(a, "-1"), bzip2(b, "-9"));
  EXPECT_EQ(decode(bzip2_id, {}, packed, a.size() + b.size()), concatenated(a, b));
}

void expect_error(const Bytes& packed, std::uint64_t size, archiver::ErrorKind kind) {
  try {
    decode(bzip2_id, {}, packed, size);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
  }
}

TEST(Bzip2Decoder, DamageIsADataOrCrcError) {
  using archiver::ErrorKind;
  const Bytes data = sample_data(100000);
  const Bytes packed = bzip2(data, "-9");
  expect_error({}, 10, ErrorKind::data_error);
  expect_error(Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)), data.size(),
               ErrorKind::data_error);
  expect_error(packed, data.size() + 1, ErrorKind::data_error);  // the stream ends first
  Bytes wrong_signature = packed;
  wrong_signature[2] = 'x';
  expect_error(wrong_signature, data.size(), ErrorKind::data_error);
  // The block CRC follows the 4-byte stream header and the 6-byte block magic.
  Bytes wrong_crc = packed;
  wrong_crc[10] ^= 0x01;
  expect_error(wrong_crc, data.size(), ErrorKind::crc_mismatch);
  // The randomised bit, right after the CRC: the format's writers dropped it long ago.
  Bytes randomised = packed;
  randomised[14] |= 0x80;
  expect_error(randomised, data.size(), ErrorKind::unsupported_method);
  // The end: a wrong combined CRC when the last block's CRC is right.
  Bytes wrong_stream_crc = packed;
  wrong_stream_crc[wrong_stream_crc.size() - 2] ^= 0x10;
  expect_error(wrong_stream_crc, data.size() + 1, ErrorKind::crc_mismatch);
}

}  // namespace
