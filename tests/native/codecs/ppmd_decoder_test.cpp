// PPMd (7z's variant) over packed streams 7zz makes at test time.
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace ppmd_decoder_test {

// Method id given both to seven_zip_packed_stream and to decode, so each stream is built and read
// as the same coder.
const Bytes ppmd_id = {0x03, 0x04, 0x01};

// Builds a five-byte property block: the order as one byte, then memory in little-endian order,
// e.g. order 6 and memory 1 << 20 give {6, 0x00, 0x00, 0x10, 0x00}.
Bytes properties(unsigned order, std::uint32_t memory) {
  return {static_cast<std::uint8_t>(order), static_cast<std::uint8_t>(memory), static_cast<std::uint8_t>(memory >> 8),
          static_cast<std::uint8_t>(memory >> 16), static_cast<std::uint8_t>(memory >> 24)};
}

TEST(PpmdDecoder, MatchesSevenZipsEncoder) {
  struct Case {
    const char* name;
    Bytes data;
    unsigned order;
    std::uint32_t memory;
    std::size_t chunk;
  };
  // Each case sets the order and memory handed to the encoder and the chunk size decode reads in;
  // a chunk of 1 reads byte by byte, and the last case gives 3 MiB of input only 64 KiB of model
  // memory.
  const Case cases[] = {{"text", sample_data(1 << 20), 6, 16 << 20, 1 << 16},
                        {"noise", noise(200000), 2, 1 << 20, 4096},
                        {"order 32, small reads", sample_data(100000, 7), 32, 8 << 20, 1},
                        // The model runs out of memory again and again and starts over.
                        {"restarts", sample_data(3 << 20, 8), 32, 1 << 16, 1 << 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PackedStream stream = seven_zip_packed_stream(
        c.data, "PPMd:o=" + std::to_string(c.order) + ":mem=" + std::to_string(c.memory) + "b", ppmd_id);
    // The encoder's block must have the layout properties() builds, with the order byte first.
    ASSERT_EQ(stream.properties.size(), 5u);
    EXPECT_EQ(stream.properties[0], c.order);
    EXPECT_EQ(decode(ppmd_id, stream.properties, stream.packed, c.data.size(), c.chunk), c.data);
  }
}

// Passes only when decode throws an ArchiveError of the given kind; a normal return is reported as
// a failure.
void expect_error(const Bytes& props, const Bytes& packed, std::uint64_t size, archiver::ErrorKind kind) {
  try {
    decode(ppmd_id, props, packed, size);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
  }
}

TEST(PpmdDecoder, PropertiesOutsideTheFormatAreRefused) {
  using archiver::ErrorKind;
  const Bytes packed(16, 0);
  // Orders 1 and 65, memory one byte below 2 KiB, a four-byte block and an empty block are each
  // expected to be refused as unsupported, not as damaged data.
  expect_error(properties(1, 1 << 20), packed, 8, ErrorKind::unsupported_method);
  expect_error(properties(65, 1 << 20), packed, 8, ErrorKind::unsupported_method);
  expect_error(properties(6, (1 << 11) - 1), packed, 8, ErrorKind::unsupported_method);
  expect_error({6, 0, 0, 16}, packed, 8, ErrorKind::unsupported_method);
  expect_error({}, packed, 8, ErrorKind::unsupported_method);
}

TEST(PpmdDecoder, DamagedOrShortStreamsAreDataErrors) {
  using archiver::ErrorKind;
  const Bytes data = sample_data(50000);
  const PackedStream stream = seven_zip_packed_stream(data, "PPMd:o=6:mem=1m", ppmd_id);
  const Bytes& packed = stream.packed;
  const Bytes& props = stream.properties;
  // The intact stream must decode first, so the failures below come from the damage and not from
  // the setup.
  ASSERT_EQ(decode(ppmd_id, props, packed, data.size()), data);
  expect_error(props, {}, 10, ErrorKind::data_error);
  // Half of the packed bytes must run out before the full unpack size is reached.
  expect_error(props, Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2)),
               data.size(), ErrorKind::data_error);
  Bytes bad_start = packed;
  bad_start[0] = 1;  // the range coder's first byte is always 0
  expect_error(props, bad_start, data.size(), ErrorKind::data_error);
  // Unlike the size-10 case above, a zero unpack size with no packed bytes succeeds with no
  // output.
  EXPECT_TRUE(decode(ppmd_id, props, {}, 0).empty());  // an empty stream reads nothing
}

}  // namespace
