/*
 * Tests read_named_section and write_named_section on sections laid out as the name, a 01 byte,
 * the content, then the name followed by end. Reading returns the bytes from the first start
 * marker to the first end marker after it, and reports true only for non-empty content. Writing
 * replaces an existing section's content in place and returns true. When no whole section is
 * found, it appends one and returns false, unless appending is switched off.
 */
#include <gtest/gtest.h>

#include "package/named_section.h"
#include "test_bytes.h"

namespace named_section_test {

const Bytes name = b("SEC");
// Builds a SEC section around the given content.
Bytes section(std::string_view content) { return b("SEC\x01" + std::string(content) + "SECend"); }

TEST(NamedSection, ReadsTheContentBetweenItsMarkers) {
  Bytes out;
  ASSERT_TRUE(read_named_section(b("[ini]\r\nkey=v\r\n") + section("hello") + b("tail"), name, out));
  EXPECT_EQ(out, b("hello"));
}

// On a miss the output keeps whatever it already held.
TEST(NamedSection, MissingSectionLeavesOutputUntouched) {
  Bytes out = b("keep");
  EXPECT_FALSE(read_named_section(b("no sections here"), name, out));
  EXPECT_EQ(out, b("keep"));
}

TEST(NamedSection, SectionWithoutContentReadsAsMissing) {
  Bytes out = b("keep");
  EXPECT_FALSE(read_named_section(b("SEC\x01SECend"), name, out));
  EXPECT_EQ(out, b("keep"));
}

TEST(NamedSection, WritingAMissingSectionAppendsItAtTheEnd) {
  Bytes out;
  EXPECT_FALSE(write_named_section(b("data"), name, b("value"), out));
  EXPECT_EQ(out, b("data") + section("value"));
  Bytes read_back;
  ASSERT_TRUE(read_named_section(out, name, read_back));
  EXPECT_EQ(read_back, b("value"));
}

TEST(NamedSection, AppendSwitchOffLeavesDataUnchanged) {
  Bytes out;
  EXPECT_FALSE(write_named_section(b("data"), name, b("value"), out, false));
  EXPECT_EQ(out, b("data"));
}

// An empty value is written as the bytes 01 02 03 and reads back as those bytes, not as empty.
TEST(NamedSection, EmptyValueIsStoredAsStandInBytes) {
  Bytes out;
  write_named_section(b(""), name, b(""), out);
  Bytes read_back;
  ASSERT_TRUE(read_named_section(out, name, read_back));
  EXPECT_EQ(read_back, (Bytes{0x01, 0x02, 0x03}));
}

// Only the bytes between this section's own markers change; the same text elsewhere is left as it
// was.
TEST(NamedSection, ReplacingChangesOnlyTheSectionsOwnContent) {
  // The old content also stands in INI text and in another section.
  const Bytes data = b("old=old\r\n") + b("OTHER\x01oldOTHERend") + section("old") + b("old");
  Bytes out;
  EXPECT_TRUE(write_named_section(data, name, b("new!"), out));
  EXPECT_EQ(out, b("old=old\r\n") + b("OTHER\x01oldOTHERend") + section("new!") + b("old"));
}

// A start marker without an end counts as missing, so the write appends; the read that follows
// spans from the orphan start to the appended end marker.
TEST(NamedSection, StartMarkerWithoutEndMarkerAppendsASecondSection) {
  const Bytes data = b("SEC\x01orphan");
  Bytes out;
  EXPECT_FALSE(write_named_section(data, name, b("v"), out));
  EXPECT_EQ(out, data + section("v"));
  Bytes read_back;
  ASSERT_TRUE(read_named_section(out, name, read_back));
  EXPECT_EQ(read_back, b("orphanSEC\x01v"));  // from the first start marker to the appended end
}

// The search goes by bytes, not by section, so a SEC start marker inside another section's content
// is taken as the start.
TEST(NamedSection, EarlierStartMarkerInsideOtherContentIsTakenAsTheStart) {
  const Bytes data = b("OTHER\x01xSEC\x01yOTHERend") + section("real");
  Bytes out;
  ASSERT_TRUE(read_named_section(data, name, out));
  EXPECT_EQ(out, b("yOTHERendSEC\x01real"));
}

}  // namespace
