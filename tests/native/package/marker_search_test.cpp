/*
 * Tests find_section_between_markers, which scans a ChunkSource in pieces of
 * marker_search_chunk_size bytes for a start marker and the end marker after it, and returns the
 * bytes between them. TempFileChunks writes each case to a temporary file and serves reads from it
 * while counting them. This lets the tests place markers across a chunk boundary and check that no
 * single read exceeds one chunk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "package/marker_search.h"
#include "test_bytes.h"

namespace marker_search_test {

// A generated file on disk, read the way the program reads its own executable.
class TempFileChunks : public ChunkSource {
 public:
  // The name joins the process id with a per-process counter, so each case gets its own file. The
  // temporary ofstream is destroyed at the end of its statement, which flushes the content before
  // the file is opened for reading.
  explicit TempFileChunks(const Bytes& content)
      : path_(std::filesystem::temp_directory_path() /
              ("marker_search_" + std::to_string(::getpid()) + "_" + std::to_string(next_number()) + ".bin")) {
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                 static_cast<std::streamsize>(content.size()));
    file_.open(path_, std::ios::binary);
  }
  // The reading stream is closed before the file is removed.
  ~TempFileChunks() override {
    file_.close();
    std::filesystem::remove(path_);
  }
  std::int64_t size() override { return static_cast<std::int64_t>(std::filesystem::file_size(path_)); }
  // Counts each call and the largest request; a read past the end returns only the bytes that
  // exist, since the buffer is shrunk to gcount.
  Bytes read_at(std::int64_t offset, std::int64_t count) override {
    ++reads;
    largest_read = std::max(largest_read, count);
    Bytes out(static_cast<std::size_t>(count));
    // Clears the end-of-file state a previous short read may have left, without which seekg and
    // read would fail.
    file_.clear();
    file_.seekg(offset);
    file_.read(reinterpret_cast<char*>(out.data()), count);
    out.resize(static_cast<std::size_t>(file_.gcount()));
    return out;
  }
  static int next_number() {
    static int number = 0;
    return ++number;
  }
  int reads = 0;
  std::int64_t largest_read = 0;

 private:
  std::filesystem::path path_;
  std::ifstream file_;
};

// The two markers differ only in the letter before their final 01 byte.
const Bytes start_marker = b("VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "A\x01");
const Bytes end_marker = b("VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "B\x01");

// A field as the search expects it: start marker, word, end marker.
Bytes field(std::string_view word) { return start_marker + b(word) + end_marker; }

// Repeating lowercase letters, so only the placed markers can match.
Bytes filler(std::size_t count) {
  Bytes out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>('a' + i % 26);
  return out;
}

struct SearchCase {
  const char* what;
  Bytes content;
  std::string expected;
};

class MarkerSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(MarkerSearch, FindsTheField) {
  TempFileChunks file(GetParam().content);
  EXPECT_EQ(find_section_between_markers(file, start_marker, end_marker), b(GetParam().expected))
      << GetParam().what;
}

// The chunk size as a size_t, used to place fields around the chunk boundary.
constexpr std::size_t chunk = static_cast<std::size_t>(marker_search_chunk_size);

// Within one chunk, an end marker before the start is skipped, an empty field or a lone start
// marker gives nothing, and markers lacking their 01 byte do not match.
INSTANTIATE_TEST_SUITE_P(
    FirstChunk, MarkerSearch,
    ::testing::Values(
        SearchCase{"setup program tail", filler(1000) + b(std::string(1, '\0')) + field("vuq-1") + b("\0payload"),
                   "vuq-1"},
        SearchCase{"no tail", filler(4096), ""},
        SearchCase{"nothing between the markers", filler(10) + field(""), ""},
        SearchCase{"only the start marker", filler(10) + start_marker + b("vuq-1"), ""},
        SearchCase{"end marker before the start marker is not taken", end_marker + field("vuq-2"), "vuq-2"},
        SearchCase{"markers without their 01 byte do not count",
                   b("VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "Avuq-1VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "B"), ""},
        SearchCase{"empty file", {}, ""}));

// Files a little over one chunk, with the field placed around the 15 MiB boundary.
INSTANTIATE_TEST_SUITE_P(
    ChunkBoundary, MarkerSearch,
    ::testing::Values(
        SearchCase{"start marker split by the boundary", filler(chunk - 5) + field("vuq-1") + filler(100), "vuq-1"},
        SearchCase{"start in the first chunk, end in the next", filler(chunk - 22) + field("vuq-1") + filler(10),
                   "vuq-1"},
        SearchCase{"field wholly in the second chunk", filler(chunk + 10) + field("vuq-2"), "vuq-2"},
        SearchCase{"end marker split by the boundary", filler(chunk - 28) + field("vuq-1"), "vuq-1"},
        SearchCase{"only a start marker, split by the boundary", filler(chunk - 3) + start_marker + filler(50),
                   ""}));

// The field lies past two whole chunks, yet no read may request more than one chunk.
TEST(MarkerSearchMemory, HoldsAtMostOneChunkAndReadsTheSectionSeparately) {
  TempFileChunks file(filler(chunk * 2 + 100) + field("vuq-1"));
  EXPECT_EQ(find_section_between_markers(file, start_marker, end_marker), b("vuq-1"));
  EXPECT_LE(file.largest_read, marker_search_chunk_size);
}

// An empty start or end marker gives an empty result, even though the file holds a field.
TEST(MarkerSearchMarkers, EmptyMarkersFindNothing) {
  TempFileChunks file(field("vuq-1"));
  EXPECT_EQ(find_section_between_markers(file, {}, end_marker), Bytes{});
  EXPECT_EQ(find_section_between_markers(file, start_marker, {}), Bytes{});
}

}  // namespace
