/*
 * Checks how the decoder factory chooses and guards coders. The copy coder must pass input through
 * and stop at the unpack size. Method ids outside the supported set must be refused as
 * unsupported_method both by is_supported_method and when a decoder is built. A coder declared
 * with the wrong number of input streams must fail as a data error. Cases run through the shared
 * decode helper or through make_decoder directly, and each failure is checked by its ArchiveError
 * kind.
 */
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace decoder_factory_test {

TEST(CopyDecoder, PassesBytesThroughAndStopsAtTheUnpackSize) {
  const Bytes data = noise(100000);
  // A read size of 333 does not divide 100,000, so the last read is short; the second call must
  // stop after 10 bytes though more input is there, and empty input with unpack size 0 must give
  // nothing.
  EXPECT_EQ(decode({0x00}, {}, data, data.size(), 333), data);
  EXPECT_EQ(decode({0x00}, {}, data, 10), Bytes(data.begin(), data.begin() + 10));
  EXPECT_TRUE(decode({0x00}, {}, {}, 0).empty());
}

TEST(CopyDecoder, ShortInputIsADataError) {
  try {
    // Ten bytes of input against an unpack size of 11: the missing byte must raise a data error
    // rather than give a short result.
    decode({0x00}, {}, noise(10), 11);
    FAIL() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
  }
}

TEST(DecoderFactory, RefusesMethodsOutsideTheSupportedSet) {
  // Alpha, M68, Zip's Implode and its BZip2 id, a longer id with a known prefix, the
  // empty id.
  for (const Bytes& id : {Bytes{0x03, 0x03, 0x03, 0x01}, Bytes{0x03, 0x03, 0x06, 0x05}, Bytes{0x04, 0x01, 0x06},
                          Bytes{0x04, 0x01, 0x0C}, Bytes{0x21, 0x00}, Bytes{}}) {
    EXPECT_FALSE(archiver::is_supported_method(id));
    try {
      // Building or reading the decoder must throw unsupported_method; ADD_FAILURE rather than
      // FAIL lets the loop go on to the next id.
      decode(id, {}, noise(10), 10);
      ADD_FAILURE() << "no error";
    } catch (const archiver::ArchiveError& e) {
      EXPECT_EQ(e.kind(), archiver::ErrorKind::unsupported_method);
    }
  }
}

TEST(DecoderFactory, KnowsTheSupportedMethods) {
  // Every coder 7zz writes: Copy, LZMA, LZMA2, PPMd, Deflate, Deflate64, BZip2, 7zAES,
  // Delta, BCJ, BCJ2, PPC, IA64, ARM, ARMT, SPARC (long ids and short), ARM64, RISC-V,
  // Swap2, Swap4.
  for (const Bytes& id :
       {Bytes{0x00}, Bytes{0x03, 0x01, 0x01}, Bytes{0x21}, Bytes{0x03, 0x04, 0x01}, Bytes{0x04, 0x01, 0x08},
        Bytes{0x04, 0x01, 0x09}, Bytes{0x04, 0x02, 0x02}, Bytes{0x06, 0xF1, 0x07, 0x01}, Bytes{0x03},
        Bytes{0x03, 0x03, 0x01, 0x03}, Bytes{0x04}, Bytes{0x03, 0x03, 0x01, 0x1B}, Bytes{0x03, 0x03, 0x02, 0x05},
        Bytes{0x05}, Bytes{0x03, 0x03, 0x04, 0x01}, Bytes{0x06}, Bytes{0x03, 0x03, 0x05, 0x01}, Bytes{0x07},
        Bytes{0x03, 0x03, 0x07, 0x01}, Bytes{0x08}, Bytes{0x03, 0x03, 0x08, 0x05}, Bytes{0x09}, Bytes{0x0A},
        Bytes{0x0B}, Bytes{0x02, 0x03, 0x02}, Bytes{0x02, 0x03, 0x04}})
    EXPECT_TRUE(archiver::is_supported_method(id));
}

TEST(DecoderFactory, WrongStreamCountIsADataError) {
  archiver::CoderSpec coder;
  coder.method_id = {0x21};
  coder.properties = {0x10};
  // The {0x21} coder takes one input, so declaring two must make make_decoder itself throw, before
  // any read.
  coder.in_streams = 2;
  std::vector<archiver::InStreamPtr> inputs;
  inputs.push_back(memory_stream({}));
  inputs.push_back(memory_stream({}));
  try {
    archiver::make_decoder(coder, std::move(inputs), 1, {});
    FAIL() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
  }
}

}  // namespace
