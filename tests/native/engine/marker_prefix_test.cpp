/*
 * Tests prefix_length_before_marker, which reads a ChunkSource piece by piece to find the marker
 * followed by the byte 0x01. It returns the length of the prefix that ends one byte before the
 * marker. MemoryChunks serves the bytes from memory and records its largest read, so the tests can
 * check that no read exceeds the chunk size, including when the marker crosses a chunk boundary.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/marker_prefix.h"
#include "test_bytes.h"

namespace marker_prefix_test {

// A file in memory that counts how it is read.
class MemoryChunks : public ChunkSource {
 public:
  explicit MemoryChunks(Bytes data) : data_(std::move(data)) {}
  std::int64_t size() override { return static_cast<std::int64_t>(data_.size()); }
  Bytes read_at(std::int64_t offset, std::int64_t count) override {
    largest_read = std::max(largest_read, count);
    return bytes_middle(data_, offset + 1, count);
  }
  // Largest count requested so far.
  std::int64_t largest_read = 0;

 private:
  Bytes data_;
};

const Bytes marker = b("VUQ-mark=\xc5\xe4\xd6\xc3\xb0\xfc" "A");  // VUQ-mark=配置包A

// Lays out image_size bytes of 0x4D, a zero byte, the marker, the 0x01 terminator and trailing
// text, so the expected prefix is image_size.
Bytes program_with_field_at(std::size_t image_size) {
  Bytes file(image_size, 0x4d);
  file.push_back(0x00);
  return file + marker + Bytes{0x01} + b("vuq-1");
}

TEST(MarkerPrefix, PrefixEndsOneByteBeforeTheMarker) {
  // Field in the first chunk, across every chunk boundary position, and well behind it.
  constexpr std::int64_t chunk = 64;
  // With the 16-byte marker placed after image + 1 bytes, 50 ends the marker at byte 66 and 55
  // spans bytes 56 to 71, both across 64. 0 and 10 fit inside the first chunk.
  for (std::size_t image : {std::size_t{0}, std::size_t{10}, std::size_t{40}, std::size_t{50}, std::size_t{55},
                            std::size_t{63}, std::size_t{64}, std::size_t{200}}) {
    SCOPED_TRACE(image);
    MemoryChunks file(program_with_field_at(image));
    EXPECT_EQ(prefix_length_before_marker(file, marker, chunk), static_cast<std::int64_t>(image));
    EXPECT_LE(file.largest_read, chunk);
  }
}

TEST(MarkerPrefix, MarkerWithoutItsTerminatorDoesNotCount) {
  MemoryChunks file(b("image") + marker + b("\x02") + b("more") + Bytes{0} + marker + Bytes{0x01});
  // The first marker is followed by 0x02, so only the second counts. It starts at 27, and the
  // prefix is 26.
  EXPECT_EQ(prefix_length_before_marker(file, marker, 32), 5 + 17 + 4);
  MemoryChunks without(b("image") + marker);
  EXPECT_EQ(prefix_length_before_marker(without, marker, 32), -1);
  MemoryChunks at_start(marker + Bytes{0x01});
  // With no byte in front of the marker, the prefix is 0 rather than -1.
  EXPECT_EQ(prefix_length_before_marker(at_start, marker, 32), 0);
}

TEST(MarkerPrefix, FieldBeyondTheFirstRealChunk) {
  // The marker straddles the 5,242,880-byte boundary.
  const std::size_t image = static_cast<std::size_t>(prefix_search_chunk_size) - 8;
  MemoryChunks file(program_with_field_at(image));
  EXPECT_EQ(prefix_length_before_marker(file, marker), static_cast<std::int64_t>(image));
  EXPECT_LE(file.largest_read, prefix_search_chunk_size);
}

}  // namespace
