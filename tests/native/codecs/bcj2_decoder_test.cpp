// BCJ2 against a small encoder written here from the stream layout: the main stream
// keeps every byte but converted operands, which go big-endian and absolute into the
// CALL or JMP stream; a range coder flags each E8, E9 and 0F 8x opcode.
#include <gtest/gtest.h>

#include <array>

#include "codec_test_support.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace bcj2_decoder_test {

// Method id of BCJ2; make_decoder is given four inputs for it.
const Bytes bcj2_id = {0x03, 0x03, 0x01, 0x1B};

// Binary range coder with 11-bit probabilities (out of 2048). Each probability moves 1/32 of the
// way toward the bit just coded.
class RangeEncoder {
 public:
  void encode(std::uint16_t& prob, bool bit) {
    // bound is the share of the range for a 0 bit, prob/2048 of it; a 0 keeps the lower part and a
    // 1 moves low past it.
    const std::uint32_t bound = (range_ >> 11) * prob;
    if (!bit) {
      range_ = bound;
      prob = static_cast<std::uint16_t>(prob + ((2048 - prob) >> 5));
    } else {
      low_ += bound;
      range_ -= bound;
      prob = static_cast<std::uint16_t>(prob - (prob >> 5));
    }
    // Keeps range at 2^24 or more by shifting one byte of low out for every 8 bits the range is
    // scaled up.
    while (range_ < (1u << 24)) {
      range_ <<= 8;
      shift_low();
    }
  }
  // Five shifts push out the cached byte and all four bytes of low, so the decoder can read past
  // the last coded bit.
  Bytes finish() {
    for (int i = 0; i < 5; ++i) shift_low();
    return out_;
  }

 private:
  // A byte that a later carry could still increase is held back: cache_ holds one byte and
  // cache_size_ counts it plus any 0xFF bytes after it. When the top byte of low is below 0xFF, or
  // a carry into bit 32 has appeared, the held bytes are written: cache_ plus the carry, then each
  // 0xFF plus the carry (0xFF + 1 wraps to 00).
  void shift_low() {
    if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
      std::uint8_t carry_byte = cache_;
      do {
        out_.push_back(static_cast<std::uint8_t>(carry_byte + (low_ >> 32)));
        carry_byte = 0xFF;
      } while (--cache_size_ != 0);
      cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++cache_size_;
    // Drops bits 24..31, which are now in cache_ or counted, and scales low by a byte.
    low_ = (low_ & 0x00FFFFFF) << 8;
  }

  std::uint64_t low_ = 0;
  std::uint32_t range_ = 0xFFFFFFFF;
  std::uint8_t cache_ = 0;
  // Starts at one held byte, the cache_ of 0, so the first byte written is that 0 plus any carry.
  std::uint64_t cache_size_ = 1;
  Bytes out_;
};

// Order matches the four decoder inputs that decode_bcj2 and bcj2_over build: main, call, jump,
// flags.
struct Bcj2Streams {
  Bytes main, call, jump, flags;
};

// E8 and E9 both pass the 0xFE mask; 0F followed by 80..8F is the two-byte form.
bool is_branch(std::uint8_t prev, std::uint8_t b) {
  return (b & 0xFE) == 0xE8 || (prev == 0x0F && (b & 0xF0) == 0x80);
}

// convert(i) chooses whether the branch at i is converted; any choice is a valid stream.
template <typename Choice>
Bcj2Streams encode(const Bytes& data, Choice convert) {
  Bcj2Streams s;
  RangeEncoder rc;
  // 256 probabilities for E8, chosen by the byte before it, one for E9 (256) and one for 0F 8x
  // (257); all start at 1024, an even split.
  std::array<std::uint16_t, 258> probs;
  probs.fill(1024);
  std::uint8_t prev = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::uint8_t b = data[i];
    s.main.push_back(b);
    // An opcode in the last byte gets no flag bit; the "ends_with_opcode" case checks that the
    // decoder agrees.
    if (!is_branch(prev, b) || i + 1 == data.size()) {
      prev = b;
      continue;
    }
    std::uint16_t& prob = probs[b == 0xE8 ? prev : b == 0xE9 ? 256 : 257];
    // With fewer than four operand bytes left, the branch is coded as unconverted whatever convert
    // says. For {E8, 1, 2, 3}, i + 5 = 5 > 4, so a 0 flag is still written.
    const bool yes = i + 5 <= data.size() && convert(i);
    rc.encode(prob, yes);
    if (!yes) {
      prev = b;
      continue;
    }
    const std::uint32_t rel = data[i + 1] | (std::uint32_t{data[i + 2]} << 8) |
                              (std::uint32_t{data[i + 3]} << 16) | (std::uint32_t{data[i + 4]} << 24);
    // The little-endian relative operand plus the offset just past the 5-byte instruction; E8 at
    // offset 10 with operand 0x100 stores 0x10F, written big-endian as 00 00 01 0F.
    const std::uint32_t abs = rel + static_cast<std::uint32_t>(i + 5);
    Bytes& target = b == 0xE8 ? s.call : s.jump;
    for (int k = 3; k >= 0; --k) target.push_back(static_cast<std::uint8_t>(abs >> (8 * k)));
    // The operand bytes stay out of the main stream, and the last of them becomes prev for the
    // next opcode test.
    prev = data[i + 4];
    i += 4;
  }
  s.flags = rc.finish();
  return s;
}

// No properties and a default context. The four memory inputs go in the order of Bcj2Streams.
Bytes decode_bcj2(const Bcj2Streams& s, std::uint64_t size, std::size_t chunk = 1 << 16) {
  archiver::CoderSpec coder;
  coder.method_id = bcj2_id;
  coder.in_streams = 4;
  std::vector<archiver::InStreamPtr> inputs;
  for (const Bytes* b : {&s.main, &s.call, &s.jump, &s.flags}) inputs.push_back(memory_stream(*b));
  auto decoder = archiver::make_decoder(coder, std::move(inputs), size, {});
  return read_all(*decoder, chunk);
}

// The first third is sample text. The rest comes from a linear congruential step whose top three
// bits pick an opcode byte, and on odd states a byte from bits 8..15 is added so operands vary.
Bytes branchy(std::size_t size) {
  Bytes out = sample_data(size / 3, 4);
  std::uint32_t state = 3;
  while (out.size() < size) {
    state = state * 1664525u + 1013904223u;
    const std::uint8_t ops[] = {0xE8, 0xE9, 0x0F, 0x85, 0x0F, 0x8F, 0x90, 0xC3};
    out.push_back(ops[state >> 29]);
    if (state & 1) out.push_back(static_cast<std::uint8_t>(state >> 8));
  }
  out.resize(size);
  return out;
}

TEST(Bcj2Decoder, UndoesConvertedAndUnconvertedBranches) {
  struct Case {
    const char* name;
    Bytes data;
    int every;  // convert every n-th branch candidate (0: none)
    std::size_t chunk;
  };
  const Case cases[] = {{"all", branchy(200000), 1, 1 << 16},
                        {"some", branchy(200000), 3, 1 << 16},
                        {"none", branchy(50000), 0, 1 << 16},
                        {"byte_reads", branchy(20000), 2, 1},
                        {"odd_reads", branchy(300000), 2, 4093},
                        {"ends_with_opcode", Bytes{0x41, 0xE8}, 1, 1},
                        {"ends_mid_operand", Bytes{0xE8, 1, 2, 3}, 1, 2},
                        {"no_branches", sample_data(1000), 1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda tests the opcode's byte offset, not a count of candidates, so "every" thins
    // conversions by position.
    const Bcj2Streams s = encode(c.data, [&](std::size_t i) { return c.every != 0 && i % c.every == 0; });
    EXPECT_EQ(decode_bcj2(s, c.data.size(), c.chunk), c.data);
  }
}

TEST(Bcj2Decoder, MissingSideStreamBytesAreDataErrors) {
  const Bytes data = branchy(10000);
  const Bcj2Streams s = encode(data, [](std::size_t) { return true; });
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    Bcj2Streams cut = s;
    Bytes& stream = which == 0 ? cut.main : which == 1 ? cut.call : which == 2 ? cut.jump : cut.flags;
    // Halving one stream leaves the decoder short of bytes the flags still call for; each of the
    // four must give a data_error.
    stream.resize(stream.size() / 2);
    try {
      decode_bcj2(cut, data.size());
      ADD_FAILURE() << "no error";
    } catch (const archiver::ArchiveError& e) {
      EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
    }
  }
}

TEST(Bcj2Decoder, DamagedFlagsNeverReadOutOfBounds) {
  const Bytes data = branchy(20000);
  const Bcj2Streams s = encode(data, [](std::size_t i) { return i % 2 == 0; });
  // Flips bits at every seventh byte from offset 1. Each run must either give exactly the declared
  // size or throw a data_error.
  for (std::size_t at = 1; at < s.flags.size(); at += 7) {
    Bcj2Streams damaged = s;
    damaged.flags[at] ^= 0x5A;
    try {
      EXPECT_EQ(decode_bcj2(damaged, data.size()).size(), data.size());
    } catch (const archiver::ArchiveError& e) {
      EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
    }
  }
}

// From 1 MiB of output on, the four inputs are decoded on threads of their own.
TEST(Bcj2Decoder, LargeStreamsDecodeTheSameOnInputThreads) {
  // Sizes just below, at and above the 1 MiB threshold, read in 100000-byte chunks.
  for (const std::size_t size : {(std::size_t{1} << 20) - 1, std::size_t{1} << 20, std::size_t{5} << 20}) {
    SCOPED_TRACE(size);
    const Bytes data = branchy(size);
    const Bcj2Streams s = encode(data, [](std::size_t i) { return i % 3 != 0; });
    EXPECT_EQ(decode_bcj2(s, data.size(), 100000), data);
  }
}

// An input that fails after some bytes, as a damaged coder behind it would.
class BreakingStream final : public archiver::InStream {
 public:
  BreakingStream(Bytes data, std::size_t good, archiver::ErrorKind kind)
      : data_(std::move(data)), good_(good), kind_(kind) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override {
    const std::size_t n = std::min(size, data_.size() - pos_);
    // A read that would pass good_ throws instead of returning the bytes before it; with good_ 10
    // and 8-byte reads, the first read returns 8 and the second throws.
    if (pos_ + n > good_) throw archiver::ArchiveError(kind_, "broken input");
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), n, out);
    pos_ += n;
    return n;
  }

 private:
  Bytes data_;
  std::size_t good_;
  archiver::ErrorKind kind_;
  std::size_t pos_ = 0;
};

// The broken input fails half way through its bytes.
archiver::InStreamPtr bcj2_over(const Bcj2Streams& s, std::size_t broken_input, archiver::ErrorKind kind,
                                std::uint64_t size) {
  archiver::CoderSpec coder;
  coder.method_id = bcj2_id;
  coder.in_streams = 4;
  std::vector<archiver::InStreamPtr> inputs;
  std::size_t i = 0;
  for (const Bytes* b : {&s.main, &s.call, &s.jump, &s.flags}) {
    if (i++ == broken_input) inputs.push_back(std::make_unique<BreakingStream>(*b, b->size() / 2, kind));
    else inputs.push_back(memory_stream(*b));
  }
  return archiver::make_decoder(coder, std::move(inputs), size, {});
}

// The first error of any input comes out, with its kind, after the output before it;
// the input threads stop with the decoder.
TEST(Bcj2Decoder, InputErrorsOnThreadsReachTheReader) {
  // 3 MiB is past the threshold, so the inputs are decoded on their own threads.
  const Bytes data = branchy(3 << 20);
  const Bcj2Streams s = encode(data, [](std::size_t) { return true; });
  for (const auto kind : {archiver::ErrorKind::data_error, archiver::ErrorKind::io_error}) {
    for (std::size_t input = 0; input < 4; ++input) {
      SCOPED_TRACE(input);
      auto decoder = bcj2_over(s, input, kind, data.size());
      Bytes out;
      Bytes scratch(1 << 16);
      try {
        for (;;) {
          const auto got = decoder->read_view(scratch.data(), scratch.size());
          if (got.empty()) break;
          out.insert(out.end(), got.begin(), got.end());
        }
        ADD_FAILURE() << "no error";
      } catch (const archiver::ArchiveError& e) {
        EXPECT_EQ(e.kind(), kind);
      }
      // The output must stop early and be an exact prefix of the data.
      ASSERT_LT(out.size(), data.size());
      EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
    }
  }
}

TEST(Bcj2Decoder, DroppedEarlyWhileInputsDecode) {
  const Bytes data = branchy(4 << 20);
  const Bcj2Streams s = encode(data, [](std::size_t i) { return i % 2 == 0; });
  // After reading 0, 1 or 1 MiB of the 4 MiB output, the decoder is destroyed at the end of the
  // iteration while its input threads may still be decoding; the test must end without hanging or
  // crashing.
  for (const std::size_t read : {std::size_t{0}, std::size_t{1}, std::size_t{1} << 20}) {
    SCOPED_TRACE(read);
    auto decoder = bcj2_over(s, 4, archiver::ErrorKind::data_error, data.size());
    Bytes out(read);
    EXPECT_EQ(decoder->read(out.data(), out.size()), read);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
  }
}

TEST(Bcj2Decoder, NeedsFourInputs) {
  try {
    // decode supplies a single input, which is reported as a data_error.
    decode(bcj2_id, {}, Bytes(10), 10);
    FAIL() << "no error";
  } catch (const archiver::ArchiveError& e) {
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
  }
}

}  // namespace
