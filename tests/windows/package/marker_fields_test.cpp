/*
 * Checks reading of the mode word from a file's tail field, and of a section between arbitrary
 * markers, on files with Chinese names. mode_field lays out a zero byte, the start marker, 0x01,
 * the word, the end marker and 0x01, and image_of puts that many filler bytes in front, so the
 * field lands at a chosen offset.
 */
#include <gtest/gtest.h>

#include "package/marker_fields.h"
#include "package/marker_search.h"
#include "package/package_texts.h"
#include "platform/files.h"
#include "test_files.h"

namespace marker_fields_test {

class MarkerFields : public ScratchFolder {};

const Bytes start_marker = to_bytes(config_field_start_marker);
const Bytes end_marker = to_bytes(config_field_end_marker);
const Bytes one{0x01};

Bytes mode_field(const std::string& word) {
  const Bytes zero{0x00};
  const Bytes w = to_bytes(word);
  return concat_bytes({&zero, &start_marker, &one, &w, &end_marker, &one});
}

Bytes image_of(std::size_t size) { return Bytes(size, 0x90); }

Bytes join(const Bytes& a, const Bytes& b) { return concat_bytes({&a, &b}); }

TEST_F(MarkerFields, ReadsTheModeWordOfFilesWithChineseNames) {
  struct Case {
    const char* what;
    Bytes content;
    Text mode;
  };
  // Padding with chunk - 8 filler bytes puts the zero byte and the start marker across the end of
  // the first search chunk, the case the last row covers.
  const std::size_t chunk = static_cast<std::size_t>(marker_search_chunk_size);
  const Case cases[] = {
      {"setup program", join(image_of(4096), mode_field("vuq-1")), "vuq-1"},
      {"uninstaller", join(image_of(100), mode_field("vuq-2")), "vuq-2"},
      {"word up to its first zero byte", join(image_of(10), mode_field(std::string("vuq-1\0x", 7))), "vuq-1"},
      {"no tail", image_of(5000), ""},
      {"empty field", join(image_of(10), mode_field("")), ""},
      {"only the start marker", join(image_of(10), join(start_marker, to_bytes(std::string("\x01vuq-1")))), ""},
      {"field across the 15 MiB boundary", join(image_of(chunk - 8), mode_field("vuq-1")), "vuq-1"},
  };
  int number = 0;
  for (const Case& c : cases) {
    // Each case gets its own GBK-named file: 安装程序1.exe, 安装程序2.exe and so on.
    const Text file = path(to_text(utf8_to_gbk("安装程序")) + std::to_string(++number) + ".exe");
    ASSERT_TRUE(write_whole_file(file, c.content));
    EXPECT_EQ(read_package_mode(file), c.mode) << c.what;
  }
}

TEST_F(MarkerFields, SectionBetweenOtherMarkersIsReturnedWhole) {
  const Bytes a = to_bytes("BEGIN"), z = to_bytes("END"), inner = to_bytes("payload bytes");
  // The expected section is everything after BEGIN and its 0x01, up to END.
  const Bytes content = concat_bytes({&a, &one, &inner, &z, &one});
  const Text file = path("section.bin");
  ASSERT_TRUE(write_whole_file(file, content));
  EXPECT_EQ(read_file_section_between_markers(file, a, z), inner);
}

TEST_F(MarkerFields, MissingFileGivesNothing) {
  EXPECT_EQ(read_package_mode(path("absent.exe")), "");
}

TEST_F(MarkerFields, EmptyFileGivesNothingAfterABoundedWait) {
  const Text file = path("empty.exe");
  ASSERT_TRUE(write_whole_file(file, {}));
  EXPECT_EQ(read_package_mode(file), "");
}

}  // namespace
