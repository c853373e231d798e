// Branch and delta filters under LZMA2, against xz's raw filter chains (the same
// streams as the 7z coders).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace filter_decoder_test {

// One dictionary size feeds both the xz command line and the LZMA2 property byte, so the two stay
// in step.
constexpr std::uint32_t dictionary = 1 << 20;

// x86 code shapes: CALL/JMP with small operands, Jcc, operands that must stay as they are.
Bytes x86_like(std::size_t size) {
  // The first half is compressible sample data; the rest comes from a linear congruential
  // generator whose top three bits pick a group: 0 to 2 a 0xE8 group whose last byte is 0 or 0xFF
  // by the low bit, 3 a 0xE9 group, 4 a 0x0F 0x85 group, 5 a fixed six-byte run, 6 and 7 one byte.
  Bytes out = sample_data(size / 2, 3);
  std::uint32_t state = 17;
  while (out.size() < size) {
    state = state * 1664525u + 1013904223u;
    switch (state >> 29) {
      case 0: case 1: case 2:
        out.insert(out.end(), {0xE8, static_cast<std::uint8_t>(state), static_cast<std::uint8_t>(state >> 8),
                               static_cast<std::uint8_t>(state >> 16 & 3), (state & 1) ? std::uint8_t{0xFF} : std::uint8_t{0}});
        break;
      case 3:
        out.insert(out.end(), {0xE9, static_cast<std::uint8_t>(state >> 3), 0x10, 0x00, 0x00});
        break;
      case 4:
        out.insert(out.end(), {0x0F, 0x85, static_cast<std::uint8_t>(state), 0x01, 0x00, 0x00});
        break;
      case 5:
        out.insert(out.end(), {0xE8, 0xE8, 0xE8, 0x00, 0xFF, 0xE9});
        break;
      default:
        out.push_back(static_cast<std::uint8_t>(state >> 5));
    }
  }
  // A group can run past size by up to five bytes, so the result is cut back to the exact length
  // asked for.
  out.resize(size);
  return out;
}

Bytes this_machines_code() {
  // An unopened file leaves the vector empty; anything past 1 MiB is dropped.
  std::ifstream in("/bin/sh", std::ios::binary);
  Bytes out(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  if (out.size() > (1u << 20)) out.resize(1u << 20);
  return out;
}

// BL and ADRP words mixed with other instructions; one odd trailing byte.
Bytes arm64_like(std::size_t words) {
  // Words are written little-endian, and the top two bits of the state pick the kind: 0 sets the
  // 0x94000000 bits over a random 26-bit field, 1 and 2 set 0x90000000 with differently masked
  // state bits, 3 leaves the random word as it is.
  Bytes out;
  std::uint32_t state = 5;
  for (std::size_t i = 0; i < words; ++i) {
    state = state * 1664525u + 1013904223u;
    std::uint32_t word = state;
    switch (state >> 30) {
      case 0: word = 0x94000000 | (state & 0x03FFFFFF); break;                 // BL
      case 1: word = 0x90000000 | (state & 0x6000001F) | ((state & 0x3FFF) << 5); break;  // ADRP, near
      case 2: word = 0x90000000 | (state & 0x60FFFFFF); break;                 // ADRP, any
      default: break;
    }
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
  }
  // The extra byte makes the length 4 * words + 1, so the filter always ends on a tail shorter
  // than a word.
  out.push_back(0x94);
  return out;
}

struct FilterCase {
  const char* name;
  Bytes data;
  const char* xz_filter;  // xz option before --lzma2
  Bytes method_id;
  // Properties handed to the filter decoder; for the arm64 start offset {0x00, 0x10, 0x00, 0x00}
  // is 4096 little-endian, the same start xz is given, and for delta the byte is the distance
  // minus one, so dist=4 gives 3.
  Bytes properties;
  // Read size for decode; small values such as 3, 5, 7 or 17 split instructions across reads, so
  // the filter must carry state from one read to the next.
  std::size_t chunk;
};

class FilterRoundTrip : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterRoundTrip, MatchesInputByteForByte) {
  const FilterCase& c = GetParam();
  // xz applies the filter and LZMA2 together in raw format; the LZMA2 decoder alone then undoes
  // the compression, and the filter decoder under test must turn the filtered bytes back into the
  // input.
  const Bytes packed = run_tool(std::string("xz --format=raw ") + c.xz_filter + " --lzma2=dict=" +
                                    std::to_string(dictionary) + " -c \"$IN\" > \"$OUT\"",
                                c.data);
  // The property byte comes from lzma2_dictionary_code, so it matches the dict given to xz.
  const Bytes filtered = decode({0x21}, {lzma2_dictionary_code(dictionary)}, packed, c.data.size());
  ASSERT_EQ(filtered.size(), c.data.size());
  EXPECT_NE(filtered, c.data) << "the filter changed nothing: the case tests nothing";
  EXPECT_EQ(decode(c.method_id, c.properties, filtered, c.data.size(), c.chunk), c.data);
}

// The lambda makes each case's name its test name; several filters appear twice with two different
// method ids, so both ids must reach the same filter.
INSTANTIATE_TEST_SUITE_P(
    Streams, FilterRoundTrip,
    ::testing::Values(
        FilterCase{"x86_shapes", x86_like(700000), "--x86", {0x03, 0x03, 0x01, 0x03}, {}, 1 << 16},
        FilterCase{"x86_small_reads", x86_like(30000), "--x86", {0x03, 0x03, 0x01, 0x03}, {}, 3},
        FilterCase{"x86_newer_id", x86_like(5000), "--x86", {0x04}, {}, 1 << 16},
        FilterCase{"x86_real_code", this_machines_code(), "--x86", {0x03, 0x03, 0x01, 0x03}, {}, 1 << 20},
        FilterCase{"arm64", arm64_like(300000), "--arm64", {0x0A}, {}, 1 << 16},
        FilterCase{"arm64_small_reads", arm64_like(3000), "--arm64", {0x0A}, {}, 5},
        FilterCase{"arm64_start_offset", arm64_like(100000), "--arm64=start=4096", {0x0A}, {0x00, 0x10, 0x00, 0x00}, 1 << 16},
        // The other architectures' filters over x86 code: their patterns occur in any
        // code, which is what matters to the round trip; 7zz's own cases use real shapes.
        FilterCase{"arm", this_machines_code(), "--arm", {0x03, 0x03, 0x05, 0x01}, {}, 1 << 16},
        FilterCase{"arm_newer_id_small_reads", this_machines_code(), "--arm", {0x07}, {}, 7},
        FilterCase{"armt", this_machines_code(), "--armthumb", {0x03, 0x03, 0x07, 0x01}, {}, 1 << 16},
        FilterCase{"armt_small_reads", this_machines_code(), "--armthumb", {0x08}, {}, 3},
        FilterCase{"ppc", this_machines_code(), "--powerpc", {0x03, 0x03, 0x02, 0x05}, {}, 1 << 16},
        FilterCase{"ppc_small_reads", this_machines_code(), "--powerpc", {0x05}, {}, 5},
        FilterCase{"sparc", this_machines_code(), "--sparc", {0x03, 0x03, 0x08, 0x05}, {}, 1 << 16},
        FilterCase{"sparc_small_reads", this_machines_code(), "--sparc", {0x09}, {}, 6},
        FilterCase{"ia64", this_machines_code(), "--ia64", {0x03, 0x03, 0x04, 0x01}, {}, 1 << 16},
        FilterCase{"ia64_small_reads", this_machines_code(), "--ia64", {0x06}, {}, 17},
        FilterCase{"delta_1", sample_data(100000), "--delta=dist=1", {0x03}, {0}, 1 << 16},
        FilterCase{"delta_4", sample_data(300000), "--delta=dist=4", {0x03}, {3}, 7},
        FilterCase{"delta_256", sample_data(300000), "--delta=dist=256", {0x03}, {255}, 1 << 16}),
    [](const auto& info) { return std::string(info.param.name); });

// ADD_FAILURE rather than FAIL records a missing throw and lets the caller's loop go on; an
// exception other than ArchiveError passes out and fails the test.
void expect_error(const Bytes& id, const Bytes& props, const Bytes& packed, std::uint64_t size,
                  archiver::ErrorKind kind) {
  try {
    decode(id, props, packed, size);
    ADD_FAILURE() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
  }
}

TEST(FilterDecoder, ShortInputIsADataError) {
  for (const Bytes& id : {Bytes{0x03, 0x03, 0x01, 0x03}, Bytes{0x0A}, Bytes{0x07}, Bytes{0x0B}, Bytes{0x02, 0x03, 0x02}})
    expect_error(id, {}, x86_like(1000), 1001, archiver::ErrorKind::data_error);
  expect_error({0x03}, {0}, sample_data(10), 11, archiver::ErrorKind::data_error);
}

TEST(FilterDecoder, TailShorterThanAnInstructionPassesUnchanged) {
  const Bytes tail = {0xE8, 0x01, 0x02, 0x00};
  // 0xE8 followed by three bytes is one byte short of the five its group takes, so the bytes must
  // come out as they went in.
  EXPECT_EQ(decode({0x03, 0x03, 0x01, 0x03}, {}, tail, tail.size()), tail);
  const Bytes arm_tail = {0x01, 0x00, 0x00};
  EXPECT_EQ(decode({0x0A}, {}, arm_tail, arm_tail.size()), arm_tail);
  // A call each filter would convert, one byte short of its instruction (or, for
  // RISC-V, of the 8 bytes a pair needs in view).
  struct Tail {
    Bytes id;
    Bytes data;
  };
  const Tail tails[] = {{{0x07}, {0x00, 0x00, 0xEB}},
                        {{0x08}, {0x00, 0xF0, 0x00}},
                        {{0x05}, {0x48, 0x00, 0x00}},
                        {{0x09}, {0x40, 0x00, 0x00}},
                        {{0x06}, Bytes(15, 0x10)},
                        {{0x0B}, {0xEF, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}},
                        {{0x02, 0x03, 0x04}, {1, 2, 3}},
                        {{0x02, 0x03, 0x02}, {1}}};
  for (const Tail& t : tails) EXPECT_EQ(decode(t.id, {}, t.data, t.data.size()), t.data);
}

TEST(FilterDecoder, SwapReversesEachGroupAndLeavesAShortEnd) {
  const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Nine bytes: the first eight swap in pairs, or reverse in fours, and the ninth, short of a
  // group, passes through; read sizes 3 and 5 split groups across reads.
  EXPECT_EQ(decode({0x02, 0x03, 0x02}, {}, data, data.size(), 3), (Bytes{2, 1, 4, 3, 6, 5, 8, 7, 9}));
  EXPECT_EQ(decode({0x02, 0x03, 0x04}, {}, data, data.size(), 5), (Bytes{4, 3, 2, 1, 8, 7, 6, 5, 9}));
}

TEST(FilterDecoder, PropertiesOutsideTheFormatAreRefused) {
  // Four zero property bytes are refused as unsupported for this filter; the arm64 filter refuses
  // a start offset of 1 and a two-byte property.
  expect_error({0x03, 0x03, 0x01, 0x03}, {0, 0, 0, 0}, Bytes(8), 8, archiver::ErrorKind::unsupported_method);
  expect_error({0x0A}, {1, 0, 0, 0}, Bytes(8), 8, archiver::ErrorKind::unsupported_method);  // unaligned
  expect_error({0x0A}, {0, 0}, Bytes(8), 8, archiver::ErrorKind::unsupported_method);
  expect_error({0x0B}, {1, 0, 0, 0}, Bytes(8), 8, archiver::ErrorKind::unsupported_method);  // odd
  // For each of these ids four zero property bytes are refused as unsupported.
  for (const Bytes& id : {Bytes{0x07}, Bytes{0x08}, Bytes{0x05}, Bytes{0x09}, Bytes{0x06}, Bytes{0x02, 0x03, 0x04}})
    expect_error(id, {0, 0, 0, 0}, Bytes(8), 8, archiver::ErrorKind::unsupported_method);
  // The delta filter's bad properties are a different kind of error: a missing property or a
  // two-byte one is a data error, not an unsupported method.
  expect_error({0x03}, {}, Bytes(8), 8, archiver::ErrorKind::data_error);
  expect_error({0x03}, {1, 2}, Bytes(8), 8, archiver::ErrorKind::data_error);
}

}  // namespace
