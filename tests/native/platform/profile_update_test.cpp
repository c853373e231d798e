/*
 * Tests update_profile_text, which returns the INI bytes with one key of one section set, or
 * nothing when it refuses. The update helper turns a refusal into "<refused>" so the table rows
 * can compare text, and the later tests read the results back through ProfileIndex.
 */
#include <gtest/gtest.h>

#include "platform/profile_index.h"
#include "platform/profile_update.h"

namespace profile_update_test {

Text update(const Text& file, const Text& section, const Text& key, const Text& value) {
  const auto out = update_profile_text(to_bytes(file), section, key, value);
  return out ? Text(out->begin(), out->end()) : Text("<refused>");
}

struct UpdateCase {
  const char* what;
  Text file, section, key, value, expected;
};

// Only the matched line is rewritten, as key=value with no blanks, and its old value and trailing
// text are dropped; every other line keeps its bytes and line ends. A missing key goes after the
// section's last non-blank line, and a missing section is appended at the end. A missing final
// line break is added first, and names are trimmed and matched without case. An empty section or
// key name, after trimming, is refused.
TEST(UpdateProfileText, ChangesOnlyWhatItMust) {
  const UpdateCase cases[] = {
      {"new file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"empty value written as empty", "", "s", "k", "", "[s]\r\nk=\r\n"},
      {"key updated in place, other lines untouched",
       "; note\r\n[s]\r\na = 1\r\nk = old ; x\r\n\r\n[t]\r\nk=2\r\n", "s", "K", "new",
       "; note\r\n[s]\r\na = 1\r\nk=new\r\n\r\n[t]\r\nk=2\r\n"},
      {"LF file keeps its line ends", "[s]\nk=1\nz=2\n", "s", "k", "3", "[s]\nk=3\nz=2\n"},
      {"new key behind the section's last line, before blank lines",
       "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "c", "3", "[s]\r\na=1\r\nc=3\r\n\r\n[t]\r\nb=2\r\n"},
      {"new key in an empty section", "[s]\r\n[t]\r\n", "s", "k", "v", "[s]\r\nk=v\r\n[t]\r\n"},
      {"new key in the last section without a final break", "[s]\r\na=1", "s", "k", "v",
       "[s]\r\na=1\r\nk=v\r\n"},
      {"new section appended", "[s]\r\na=1\r\n", "t", "k", "v", "[s]\r\na=1\r\n[t]\r\nk=v\r\n"},
      {"new section after a file without a final break", "[s]\r\na=1", "t", "k", "v",
       "[s]\r\na=1\r\n[t]\r\nk=v\r\n"},
      {"first section of the name is the one", "[s]\r\na=1\r\n[s]\r\nk=2\r\n", "s", "k", "3",
       "[s]\r\na=1\r\nk=3\r\n[s]\r\nk=2\r\n"},
      {"names cleaned", "", " \x01s ", "\tk ", "v", "[s]\r\nk=v\r\n"},
      {"key without = gets a value", "[s]\r\nk\r\n", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"empty key refused", "[s]\r\n", "s", " ", "v", "<refused>"},
      {"empty section refused", "", "", "k", "v", "<refused>"},
  };
  for (const UpdateCase& c : cases) EXPECT_EQ(update(c.file, c.section, c.key, c.value), c.expected) << c.what;
}

// Twenty updates alternate between the two sections and reuse seven key names, so later writes
// replace earlier ones: the last write to k5 in the GBK section is i=19, and the last to k4 in
// "other" is i=18.
TEST(UpdateProfileText, WhatIsWrittenReadsBack) {
  Bytes file;
  const Text section = "\xc4\xab\xc0\xf9";  // 墨砾
  for (int i = 0; i < 20; ++i) {
    // Appended, not concatenated: GCC 12 warns falsely about "k" + std::to_string.
    Text key = "k", value = "v";
    key += std::to_string(i % 7);
    value += std::to_string(i);
    // Each result feeds the next update; dereferencing relies on the names here never being
    // refused.
    file = *update_profile_text(file, i % 2 ? section : "other", key, value);
  }
  const ProfileIndex index(file);
  EXPECT_EQ(profile_value(index, section, "k5"), "v19");
  EXPECT_EQ(profile_value(index, "other", "k4"), "v18");
  EXPECT_EQ(profile_section_names(index), (TextArray{"other", section}));
}

TEST(UpdateProfileText, AKeyOfALargeRecordChangesInPlace) {
  // An uninstall record whose file list of 100,000 lines follows its run section.
  Text list;
  for (int i = 0; i < 100000; ++i) {
    list += "C:\\\xb2\xfa\xc6\xb7\\\xce\xc4\xbc\xfe";  // C:\产品\文件
    list += std::to_string(i);
    list += ".txt\r\n";
  }
  const Text head = "[a]\r\nname=old\r\n[run]\r\ncount=0\r\n";
  // The list lines contain no "=" and sit under [run], so the parser counts them as lines of that
  // section.
  const Text record = head + "list\x01" + list + "listend";
  ASSERT_GT(record.size(), std::size_t{2} << 20);

  const Text changed = update(record, "a", "name", "new");
  // Changing a key that comes before the list leaves the list's bytes exactly as they were.
  EXPECT_EQ(changed, "[a]\r\nname=new\r\n[run]\r\ncount=0\r\nlist\x01" + list + "listend");
  // A new key of the run section goes behind its last line, the list's end marker.
  const Text added = update(record, "run", "c1", "x");
  // The record has no final line break, so one is added before the new key.
  EXPECT_EQ(added, record + "\r\nc1=x\r\n");
  // An index limit of 0 makes the lookup walk the lines, and the new key is still found after the
  // whole list.
  EXPECT_EQ(profile_value(ProfileIndex(to_bytes(added), 0), "run", "c1"), "x");
}

}  // namespace
