/*
 * Table-tests extract_bytes_between_markers, which cuts out the bytes after a start marker and
 * before the first end marker that follows it. SliceBounds can move either side by an offset or
 * fix it at a position. Each helper below sets one or two SliceBounds fields and leaves the rest
 * at their defaults.
 */
#include <gtest/gtest.h>

#include "package/byte_slicing.h"
#include "test_bytes.h"

namespace byte_slicing_test {

struct SliceCase {
  const char* what;
  std::string data;
  std::string start_marker;
  std::string end_marker;
  SliceBounds bounds;
  std::string expected;
};

class ByteSlicing : public ::testing::TestWithParam<SliceCase> {};

TEST_P(ByteSlicing, GivesTheDocumentedSlice) {
  const SliceCase& c = GetParam();
  EXPECT_EQ(extract_bytes_between_markers(b(c.data), b(c.start_marker), b(c.end_marker), c.bounds),
            b(c.expected))
      << c.what;
}

// Fixes both ends by position; in the icon case, 22 skips the filler and the data length as the
// end keeps the rest.
SliceBounds start_and_end_positions(std::int64_t start, std::int64_t end) {
  SliceBounds bounds;
  bounds.start_position = start;
  bounds.end_position = end;
  return bounds;
}

// Sets only the end offset, which the case uses where the end marker is missing; it yields con
// there.
SliceBounds end_offset(std::int64_t offset) {
  SliceBounds bounds;
  bounds.end_offset = offset;
  return bounds;
}

// Skips that many bytes past the start marker before the slice begins, here the two x bytes.
SliceBounds start_offset(std::int64_t offset) {
  SliceBounds bounds;
  bounds.start_offset = offset;
  return bounds;
}

// Sets only the end position; an end position beyond the data lets the slice run to the last byte.
SliceBounds end_position_only(std::int64_t end) {
  SliceBounds bounds;
  bounds.end_position = end;
  return bounds;
}

// Twenty-two filler bytes ahead of the part the position case takes out.
const std::string icon_like = std::string(22, 'H') + "IMAGE";

// With no bounds, a missing start marker or a missing end marker gives an empty slice, and an
// empty start marker begins at the first byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteSlicing,
    ::testing::Values(
        SliceCase{"between markers", "xx<a>content</a>yy", "<a>", "</a>", {}, "content"},
        SliceCase{"first end marker after the start", "<a>one</a>two</a>", "<a>", "</a>", {}, "one"},
        SliceCase{"end marker only before the start", "</a><a>tail", "<a>", "</a>", {}, ""},
        SliceCase{"start marker absent", "content</a>", "<a>", "</a>", {}, ""},
        SliceCase{"start found, no end marker", "<a>content", "<a>", "", {}, ""},
        SliceCase{"start found, end marker missing, end offset 5", "<a>content", "<a>", "</a>",
                  end_offset(5), "con"},
        SliceCase{"empty start marker begins at the first byte", "abc</a>", "", "</a>", {}, "abc"},
        SliceCase{"start offset skips bytes after the marker", "<a>xxcontent</a>", "<a>", "</a>",
                  start_offset(2), "content"},
        SliceCase{"start position 22 and whole length: every byte after the 22nd", icon_like, "", "",
                  start_and_end_positions(22, static_cast<std::int64_t>(icon_like.size())), "IMAGE"},
        SliceCase{"start marker with end position beyond the data: whole rest",
                  "DLLparam_endpiece", "DLLparam_end", "", end_position_only(17), "piece"},
        SliceCase{"start position past the end", "abc", "", "", start_and_end_positions(10, 3), ""},
        SliceCase{"end position 1 gives nothing", "abc", "", "", start_and_end_positions(0, 1), ""},
        SliceCase{"empty data", "", "<a>", "</a>", {}, ""}));

}  // namespace
