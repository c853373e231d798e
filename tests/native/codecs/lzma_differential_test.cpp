// Our LZMA decoder against lzma-dev's on the same streams, fed the same way: the same
// bytes out and the same kind of ending, for whole, truncated and damaged input.
#include <gtest/gtest.h>

#include <string>

#include "codec_test_support.h"
#include "codecs/lzma_core.h"
#include "lzma_stream_drivers.h"
#include "reference_lzma_core.h"
#include "sevenzip_streams.h"

using namespace codec_test;
using archiver::LzmaCore;
using archiver::LzmaProperties;
using lzma_reference::Decoded;
using lzma_reference::Ending;
using lzma_reference::Feed;
using lzma_reference::ReferenceLzmaCore;

namespace lzma_differential_test {

const char* ending_name(Ending e) {
  switch (e) {
    case Ending::complete: return "complete";
    case Ending::data_ended_early: return "data ended early";
    case Ending::input_ended: return "input ended";
    case Ending::damaged: return "damaged";
  }
  return "?";
}

void expect_same(const Decoded& ours, const Decoded& reference) {
  EXPECT_STREQ(ending_name(ours.ending), ending_name(reference.ending));
  ASSERT_EQ(ours.output.size(), reference.output.size());
  EXPECT_TRUE(ours.output == reference.output) << "outputs differ";
}

// Big blocks, odd small ones, and single bytes that put every symbol through the tail.
const Feed feeds[] = {{1 << 18, 1 << 16}, {7, 5}, {1, 3}};

Decoded lzma_ours(const lzma_reference::LzmaStream& s, std::uint64_t size, Feed feed) {
  return lzma_reference::decode_lzma_stream<LzmaCore>(s.properties, s.packed, size, feed);
}
Decoded lzma_theirs(const lzma_reference::LzmaStream& s, std::uint64_t size, Feed feed) {
  return lzma_reference::decode_lzma_stream<ReferenceLzmaCore>(s.properties, s.packed, size, feed);
}

std::uint64_t size_for(const Bytes& data, bool end_mark) {
  return end_mark ? lzma_reference::unknown_size : data.size();
}

// Every value of each of lc, lp and pb, and the corners together.
TEST(LzmaDifferential, EveryLcLpPbWithEitherEnding) {
  const Bytes data = sample_data(6000, 3);
  std::vector<LzmaProperties> table;
  for (unsigned lc = 0; lc <= 8; ++lc) table.push_back({lc, 0, 2});
  for (unsigned lp = 1; lp <= 4; ++lp) table.push_back({3, lp, 2});
  for (unsigned pb = 0; pb <= 4; ++pb) table.push_back({3, 0, pb});
  table.insert(table.end(), {{0, 0, 0}, {8, 4, 4}, {0, 4, 4}, {8, 0, 0}, {4, 4, 0}});
  for (const LzmaProperties& p : table)
    for (const bool end_mark : {false, true}) {
      SCOPED_TRACE("lc=" + std::to_string(p.lc) + " lp=" + std::to_string(p.lp) + " pb=" + std::to_string(p.pb) +
                   (end_mark ? " end mark" : " known size"));
      const auto s = lzma_reference::sevenzip_lzma(data, p, 1 << 16, end_mark);
      ASSERT_FALSE(s.packed.empty());
      const Decoded ours = lzma_ours(s, size_for(data, end_mark), feeds[1]);
      EXPECT_TRUE(ours.output == data);
      EXPECT_EQ(ours.ending, Ending::complete);
      expect_same(ours, lzma_theirs(s, size_for(data, end_mark), feeds[1]));
    }
}

struct StreamKind {
  const char* name;
  Bytes data;
  std::uint32_t dictionary;
};

// Binary-like: little-endian words with small deltas, runs and repeated records.
Bytes binary_like(std::size_t size) {
  Bytes out;
  std::uint32_t value = 0x401000, seed = 5;
  while (out.size() < size) {
    seed = seed * 1103515245u + 12345u;
    value += (seed >> 24) & 0x3F;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    if ((seed & 0xFF) == 0) out.insert(out.end(), 40, 0);
  }
  out.resize(size);
  return out;
}

// Matches of every short distance at every length the coder has, and long ones far
// apart from their source: each way a match is copied, next to the window's end too.
Bytes match_copies() {
  Bytes out;
  std::uint32_t seed = 7;
  const auto random_byte = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(seed >> 24);
  };
  for (std::size_t period = 1; period <= 24; ++period)
    for (std::size_t length = 2; length <= 300; length += length < 40 ? 1 : 37) {
      const std::size_t start = out.size();
      for (std::size_t i = 0; i < period; ++i) out.push_back(random_byte());
      for (std::size_t i = 0; i < length; ++i) out.push_back(out[start + i]);
    }
  for (std::size_t length = 17; length <= 300; length += 13) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < length; ++i) out.push_back(random_byte());
    for (std::size_t i = 0; i < 50; ++i) out.push_back(random_byte());
    out.insert(out.end(), out.begin() + static_cast<std::ptrdiff_t>(start),
               out.begin() + static_cast<std::ptrdiff_t>(start + length));
  }
  return out;
}

class LzmaStreamKinds : public ::testing::TestWithParam<StreamKind> {};

TEST_P(LzmaStreamKinds, SameOutputForEveryFeed) {
  const StreamKind& k = GetParam();
  for (const bool end_mark : {false, true}) {
    const auto s = lzma_reference::sevenzip_lzma(k.data, LzmaProperties{}, k.dictionary, end_mark);
    for (const Feed& feed : feeds) {
      if (feed.in_block == 1 && k.data.size() > 300000) continue;  // long enough with 7-byte blocks
      SCOPED_TRACE(std::to_string(feed.in_block) + (end_mark ? " end mark" : " known size"));
      const Decoded ours = lzma_ours(s, size_for(k.data, end_mark), feed);
      EXPECT_TRUE(ours.output == k.data);
      expect_same(ours, lzma_theirs(s, size_for(k.data, end_mark), feed));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LzmaStreamKinds,
                         ::testing::Values(StreamKind{"text", sample_data(400000, 11), 1 << 20},
                                           StreamKind{"binary", binary_like(400000), 1 << 20},
                                           StreamKind{"incompressible", noise(200000, 12), 1 << 20},
                                           StreamKind{"match_copies", match_copies(), 1 << 20},
                                           StreamKind{"match_copies_wrapping", match_copies(), 1 << 12},
                                           // The window wraps many times over.
                                           StreamKind{"small_dictionary", sample_data(700000, 13), 1 << 12},
                                           StreamKind{"large_dictionary", sample_data(3 << 20, 14), 64 << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every cut point of a short stream and spread ones of a long one: the same prefix comes
// out of both and both say the input ended.
TEST(LzmaDifferential, TruncatedInput) {
  const Bytes data = sample_data(30000, 15);
  for (const bool end_mark : {false, true}) {
    const auto whole = lzma_reference::sevenzip_lzma(data, LzmaProperties{}, 1 << 16, end_mark);
    for (std::size_t keep = 0; keep < whole.packed.size(); keep += keep < 64 ? 1 : 97) {
      SCOPED_TRACE("kept " + std::to_string(keep) + (end_mark ? " end mark" : " known size"));
      auto cut = whole;
      cut.packed.resize(keep);
      for (const Feed& feed : {feeds[0], feeds[1]}) {
        const Decoded ours = lzma_ours(cut, size_for(data, end_mark), feed);
        EXPECT_NE(ours.ending, Ending::complete);
        expect_same(ours, lzma_theirs(cut, size_for(data, end_mark), feed));
      }
    }
  }
}

TEST(LzmaDifferential, DamagedInput) {
  const Bytes data = sample_data(40000, 16);
  std::uint32_t seed = 77;
  for (const bool end_mark : {false, true}) {
    const auto whole = lzma_reference::sevenzip_lzma(data, LzmaProperties{}, 1 << 12, end_mark);
    for (int round = 0; round < 300; ++round) {
      auto damaged = whole;
      for (int flips = 0; flips < 1 + round % 3; ++flips) {
        seed = seed * 1103515245u + 12345u;
        damaged.packed[seed % damaged.packed.size()] ^= static_cast<std::uint8_t>(1u << (seed >> 29));
      }
      SCOPED_TRACE("round " + std::to_string(round) + (end_mark ? " end mark" : " known size"));
      const Feed feed = feeds[round % 2];
      expect_same(lzma_ours(damaged, size_for(data, end_mark), feed),
                  lzma_theirs(damaged, size_for(data, end_mark), feed));
    }
  }
}

// Every one-bit change of the first bytes (the coder's start, a first symbol that
// repeats or matches before any data) and of the last ones (the flush behind the end mark).
TEST(LzmaDifferential, DamagedStartAndEnd) {
  const Bytes data = sample_data(3000, 17);
  for (const bool end_mark : {false, true}) {
    const auto whole = lzma_reference::sevenzip_lzma(data, LzmaProperties{}, 1 << 16, end_mark);
    const std::size_t n = whole.packed.size();
    for (std::size_t at = 0; at < n; at = at == 24 ? n - 8 : at + 1) {
      for (unsigned bit = 0; bit < 8; ++bit) {
        SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit) + (end_mark ? " end mark" : ""));
        auto damaged = whole;
        damaged.packed[at] ^= static_cast<std::uint8_t>(1u << bit);
        expect_same(lzma_ours(damaged, size_for(data, end_mark), feeds[0]),
                    lzma_theirs(damaged, size_for(data, end_mark), feeds[0]));
      }
    }
  }
}

// --- LZMA2 ---------------------------------------------------------------------------

struct Lzma2Stream {
  std::uint8_t dictionary_code;
  Bytes packed;
};

Lzma2Stream xz_lzma2(const Bytes& data, std::uint32_t dictionary, const std::string& extra) {
  return {lzma2_dictionary_code(dictionary),
          run_tool("xz --format=raw --lzma2=dict=" + std::to_string(dictionary) + extra + " -c \"$IN\" > \"$OUT\"", data)};
}

// 7zz's threaded encoder resets the dictionary at every block.
Lzma2Stream sevenzip_lzma2_blocks(const Bytes& data) {
  return {lzma2_dictionary_code(1 << 20), lzma_reference::sevenzip_lzma2(data, "d=1m:c=256k", 4)};
}

Decoded lzma2_ours(const Lzma2Stream& s, std::uint64_t size, Feed feed) {
  return lzma_reference::decode_lzma2_stream<LzmaCore>(s.dictionary_code, s.packed, size, feed);
}
Decoded lzma2_theirs(const Lzma2Stream& s, std::uint64_t size, Feed feed) {
  return lzma_reference::decode_lzma2_stream<ReferenceLzmaCore>(s.dictionary_code, s.packed, size, feed);
}

Bytes text_noise_text(std::size_t text, std::size_t random) {
  Bytes out = sample_data(text, 21);
  const Bytes tail = noise(random, 22);
  out.insert(out.end(), tail.begin(), tail.end());
  const Bytes more = sample_data(text, 21);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

struct Lzma2Kind {
  const char* name;
  Bytes data;
  Lzma2Stream (*make)(const Bytes&);
};

Lzma2Stream xz_default(const Bytes& d) { return xz_lzma2(d, 1 << 20, ""); }
Lzma2Stream xz_props(const Bytes& d) { return xz_lzma2(d, 1 << 16, ",lc=0,lp=4,pb=4"); }
// Two streams back to back: the second's first chunk resets the dictionary mid-stream.
Lzma2Stream xz_two_streams(const Bytes& d) {
  const Bytes half(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2));
  const Bytes rest(d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2), d.end());
  Lzma2Stream first = xz_lzma2(half, 1 << 20, "");
  const Lzma2Stream second = xz_lzma2(rest, 1 << 20, ",lc=2,lp=2,pb=0");
  first.packed.pop_back();  // the end byte
  first.packed.insert(first.packed.end(), second.packed.begin(), second.packed.end());
  return first;
}

class Lzma2Kinds : public ::testing::TestWithParam<Lzma2Kind> {};

TEST_P(Lzma2Kinds, SameOutputWholeTruncatedAndDamaged) {
  const Lzma2Kind& k = GetParam();
  const Lzma2Stream s = k.make(k.data);
  ASSERT_FALSE(s.packed.empty());
  for (const Feed& feed : {feeds[0], feeds[1]}) {
    const Decoded ours = lzma2_ours(s, k.data.size(), feed);
    EXPECT_TRUE(ours.output == k.data);
    expect_same(ours, lzma2_theirs(s, k.data.size(), feed));
  }
  for (int i = 1; i <= 12; ++i) {
    Lzma2Stream cut = s;
    cut.packed.resize(s.packed.size() * i / 13);
    SCOPED_TRACE("kept " + std::to_string(cut.packed.size()));
    expect_same(lzma2_ours(cut, k.data.size(), feeds[1]), lzma2_theirs(cut, k.data.size(), feeds[1]));
  }
  std::uint32_t seed = 5;
  for (int round = 0; round < 40; ++round) {
    Lzma2Stream damaged = s;
    seed = seed * 1103515245u + 12345u;
    damaged.packed[seed % damaged.packed.size()] ^= static_cast<std::uint8_t>(1u << (seed >> 29));
    SCOPED_TRACE("round " + std::to_string(round));
    expect_same(lzma2_ours(damaged, k.data.size(), feeds[0]), lzma2_theirs(damaged, k.data.size(), feeds[0]));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Lzma2Kinds,
                         ::testing::Values(Lzma2Kind{"state_resets_and_stored", text_noise_text(300000, 200000), xz_default},
                                           Lzma2Kind{"chunk_properties", sample_data(300000, 23), xz_props},
                                           Lzma2Kind{"dictionary_reset_mid_stream", sample_data(400000, 24), xz_two_streams},
                                           Lzma2Kind{"threaded_blocks", text_noise_text(700000, 100000), sevenzip_lzma2_blocks}),
                         [](const auto& info) { return std::string(info.param.name); });

// A core told a size below the stream's keeps a window of that size, without the margin
// the wider copies need; asked for more, it wraps, and must still copy every match
// exactly, as the reference does.
template <class Core>
Bytes decode_past_the_told_size(const lzma_reference::LzmaStream& s, std::uint64_t told_size) {
  Core core(archiver::lzma_properties_of(s.properties[0]), 1 << 12, told_size);
  Bytes out;
  std::size_t in = 0;
  for (;;) {
    const auto step = core.decode(s.packed.data() + in, s.packed.size() - in, 1 << 16);
    in += step.consumed;
    lzma_reference::detail::take_lent(core, out, 1 << 16);
    if (step.status == archiver::LzmaStatus::finished_with_mark || (step.produced == 0 && step.consumed == 0))
      return out;
  }
}

TEST(LzmaDifferential, WindowCutToATooSmallSizeThatWraps) {
  // Matches from just under the dictionary's reach: their sources lie right ahead of the
  // write position of a window only a few bytes larger than the dictionary.
  const Bytes block = noise(4093, 21);
  Bytes data;
  for (int i = 0; i < 8; ++i) data.insert(data.end(), block.begin(), block.end());
  const Bytes tail = match_copies();
  data.insert(data.end(), tail.begin(), tail.end());
  const auto s = lzma_reference::sevenzip_lzma(data, LzmaProperties{}, 1 << 12, true);
  for (const std::uint64_t told : {std::uint64_t{4096 + 8}, std::uint64_t{4096 + 32}}) {
    SCOPED_TRACE("told " + std::to_string(told));
    const Bytes ours = decode_past_the_told_size<LzmaCore>(s, told);
    EXPECT_TRUE(ours == data) << "ours gave " << ours.size() << " of " << data.size() << " bytes";
    EXPECT_TRUE(ours == decode_past_the_told_size<ReferenceLzmaCore>(s, told));
  }
}

}  // namespace lzma_differential_test
