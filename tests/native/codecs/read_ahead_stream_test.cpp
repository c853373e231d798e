// The read-ahead stream hands out its source's bytes in order, whatever the read sizes,
// and on a break hands out every byte before it, then the source's own error.
#include <gtest/gtest.h>

#include <algorithm>

#include "codec_test_support.h"
#include "codecs/read_ahead_stream.h"
#include "core/archive_error.h"

using namespace codec_test;

namespace read_ahead_stream_test {

constexpr std::size_t buffer_size = 4096;
constexpr std::size_t buffers = 3;

// Serves data in pieces of a given size, then breaks with a data error if told to.
class BreakingStream final : public archiver::InStream {
 public:
  BreakingStream(Bytes data, std::size_t piece, bool breaks) : data_(std::move(data)), piece_(piece), breaks_(breaks) {}
  std::size_t read(std::uint8_t* out, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      if (pos_ == data_.size()) {
        if (breaks_) throw archiver::ArchiveError(archiver::ErrorKind::data_error, "broken");
        break;
      }
      const std::size_t n = std::min({size - done, piece_, data_.size() - pos_});
      std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), n, out + done);
      pos_ += n;
      done += n;
    }
    return done;
  }
  std::span<const std::uint8_t> read_view(std::uint8_t*, std::size_t size) override {
    if (pos_ == data_.size()) {
      if (breaks_) throw archiver::ArchiveError(archiver::ErrorKind::data_error, "broken");
      return {};
    }
    const std::size_t n = std::min({size, piece_, data_.size() - pos_});
    const std::span<const std::uint8_t> lent(data_.data() + pos_, n);
    pos_ += n;
    return lent;
  }

 private:
  Bytes data_;
  std::size_t piece_;
  bool breaks_;
  std::size_t pos_ = 0;
};

struct Case {
  std::size_t size;    // bytes before the end or the break
  std::size_t piece;   // largest piece the source hands out at once
  std::size_t chunk;   // reader's read size
  bool breaks;
};

class ReadAhead : public ::testing::TestWithParam<Case> {};

TEST_P(ReadAhead, HandsOutEveryByteBeforeTheEndOrBreak) {
  const Case c = GetParam();
  const Bytes data = sample_data(c.size, 7);
  auto stream =
      archiver::make_read_ahead_stream(std::make_unique<BreakingStream>(data, c.piece, c.breaks), buffer_size, buffers);
  Bytes out, scratch(c.chunk);
  bool failed = false;
  try {
    for (std::size_t i = 0;; ++i) {
      // Lent and copied reads in turn; a copied read that meets the break drops its
      // bytes, as read() does everywhere, so a breaking source is read lent only.
      std::size_t got;
      if (c.breaks || i % 2 == 0) {
        const auto view = stream->read_view(scratch.data(), c.chunk);
        got = view.size();
        out.insert(out.end(), view.begin(), view.end());
      } else {
        got = stream->read(scratch.data(), c.chunk);
        out.insert(out.end(), scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(got));
      }
      if (got == 0) break;
    }
  } catch (const archiver::ArchiveError& e) {
    failed = true;
    EXPECT_EQ(e.kind(), archiver::ErrorKind::data_error);
  }
  EXPECT_EQ(failed, c.breaks);
  EXPECT_EQ(out.size(), data.size());
  EXPECT_TRUE(out == data) << "bytes differ";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadAhead,
                         ::testing::Values(Case{0, 100, 1000, false}, Case{0, 100, 1000, true},
                                           Case{buffer_size, 1000, 333, false}, Case{buffer_size, 1000, 333, true},
                                           Case{buffer_size * 5 + 17, 777, 8192, true},
                                           Case{buffer_size * 9 + 1, 5000, 1, false},
                                           Case{100000, 4096, 65536, true}));

TEST(ReadAheadStream, StopsCleanlyWhenLeftUnread) {
  const Bytes data = sample_data(buffer_size * 50, 8);
  auto stream = archiver::make_read_ahead_stream(std::make_unique<BreakingStream>(data, 512, false), buffer_size, buffers);
  Bytes scratch(10);
  ASSERT_EQ(stream->read(scratch.data(), scratch.size()), scratch.size());
  EXPECT_TRUE(std::equal(scratch.begin(), scratch.end(), data.begin()));
  stream.reset();  // must not hang with the source half read
}

}  // namespace
