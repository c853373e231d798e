#include <gtest/gtest.h>

#include <string>

#include "platform/profile_index.h"

namespace profile_read_test {

// GBK spellings used below.
const Text zhen = "\xd5\xe6";                          // 真
const Text section_cn = "\xc4\xab\xc0\xf9\xc5\xe4\xd6\xc3";  // 墨砾配置
const Text key_cn = "\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";      // 安装位置

// Files of more key lines than the limit are looked up by walking their lines: both
// ways must give the same answers.
constexpr std::size_t walk_every_file = 0;

Text read(const Text& file, const Text& section, const Text& key) {
  return profile_value(ProfileIndex(to_bytes(file)), section, key);
}

Text read_by_walking(const Text& file, const Text& section, const Text& key) {
  return profile_value(ProfileIndex(to_bytes(file), walk_every_file), section, key);
}

struct ReadCase {
  const char* what;
  Text file, section, key, expected;
};

TEST(ProfileValue, FollowsTheProfileFunctions) {
  const ReadCase cases[] = {
      {"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
      {"LF lines", "[s]\nk=v\n", "s", "k", "v"},
      {"CR-only lines", "[s]\rk=v\r", "s", "k", "v"},
      {"no final line break", "[s]\r\nk=v", "s", "k", "v"},
      {"blanks around name and value", "[s]\r\n  k \t=  v w \t\r\n", "s", "k", "v w"},
      {"case of section and key", "[Sect]\r\nKey=v\r\n", "sECT", "kEY", "v"},
      {"requested names trimmed", "[s]\r\nk=v\r\n", "  s \t", " k ", "v"},
      {"leading control characters skipped", "[s]\r\nk=v\r\n", "\x01s", "\x02k", "v"},
      {"first key wins", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "1"},
      {"first section wins", "[s]\r\na=1\r\n[s]\r\na=2\r\nb=3\r\n", "s", "a", "1"},
      {"later section of the same name not searched", "[s]\r\na=1\r\n[s]\r\nb=3\r\n", "s", "b", ""},
      {"missing key", "[s]\r\nk=v\r\n", "s", "x", ""},
      {"missing section", "[s]\r\nk=v\r\n", "t", "k", ""},
      {"line without =", "[s]\r\nk\r\n", "s", "k", ""},
      {"empty value", "[s]\r\nk=\r\n", "s", "k", ""},
      {"value keeps later =", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
      {"double quotes stripped", "[s]\r\nk=\" v \"\r\n", "s", "k", " v "},
      {"single quotes stripped", "[s]\r\nk='v'\r\n", "s", "k", "v"},
      {"only one pair stripped", "[s]\r\nk=\"\"v\"\"\r\n", "s", "k", "\"v\""},
      {"unpaired quote kept", "[s]\r\nk=\"v\r\n", "s", "k", "\"v"},
      {"mixed quotes kept", "[s]\r\nk=\"v'\r\n", "s", "k", "\"v'"},
      {"lone quote kept", "[s]\r\nk=\"\r\n", "s", "k", "\""},
      {"comment lines are only keys", "[s]\r\n;k=x\r\nk=v\r\n", "s", "k", "v"},
      {"header up to the last ]", "[a]b]\r\nk=v\r\n", "a]b", "k", "v"},
      {"text behind the header ignored", "[s] tail\r\nk=v\r\n", "s", "k", "v"},
      {"blanks inside brackets trimmed", "[ s ]\r\nk=v\r\n", "s", "k", "v"},
      {"unclosed header is a key line", "[s]\r\n[t\r\nk=v\r\n", "s", "k", "v"},
      {"keys above any header are in no section", "k=v\r\n[s]\r\n", "s", "k", ""},
      {"empty key name", "[s]\r\n=v\r\n", "s", "", ""},
      {"zero byte ends a value", std::string("[s]\r\nk=ab\0cd\r\n", 15), "s", "k", "ab"},
      {"DOS end-of-file trimmed", "[s]\r\nk=v\x1a\r\n", "s", "k", "v"},
      {"Chinese names", "[" + section_cn + "]\r\n" + key_cn + "=C:\\" + zhen + "\r\n", section_cn, key_cn,
       "C:\\" + zhen},
      // 癆 (B0 41) and 癮 (B0 61): the trail bytes differ only in ASCII case.
      {"trail bytes never fold", "[s]\r\n\xb0\x41=1\r\n", "s", "\xb0\x61", ""},
      // ]'s byte 5D as the trail of 乗 (81 5D) is no closing bracket.
      {"trail byte 5D in a header", "[a]\x81\x5d\r\nk=v\r\n", "a", "k", "v"},
      {"full-width letters do not fold", "[s]\r\n\xa3\xc1=1\r\n", "s", "\xa3\xe1", ""},  // Ａ / ａ
      {"invalid GBK passes through", "[s]\r\nk=\x81\x30\xff\r\n", "s", "k", "\x81\x30\xff"},
      {"empty file", "", "s", "k", ""},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(read(c.file, c.section, c.key), c.expected) << c.what;
    EXPECT_EQ(read_by_walking(c.file, c.section, c.key), c.expected) << c.what << " (walking the lines)";
  }
}

TEST(ProfileValue, IsCutTo10239BytesBetweenCharacters) {
  const Text ascii(12000, 'a');
  EXPECT_EQ(read("[s]\r\nk=" + ascii + "\r\n", "s", "k"), Text(10239, 'a'));
  // 5,120 characters of two bytes: the one that would straddle byte 10,239 goes.
  Text chinese;
  for (int i = 0; i < 5120; ++i) chinese += zhen;
  const Text value = read("[s]\r\nk=" + chinese + "\r\n", "s", "k");
  EXPECT_EQ(value.size(), 10238u);
  EXPECT_EQ(value, chinese.substr(0, 10238));
}

TEST(ProfileSectionNames, AreInFileOrderWithDuplicatesAndWithoutEmptyNames) {
  const ProfileIndex index(to_bytes("k=v\r\n[b]\r\n[a]\r\n[]\r\nx=1\r\n[B]\r\n[" + section_cn + "]\r\n"));
  EXPECT_EQ(profile_section_names(index), (TextArray{"b", "a", "B", section_cn}));
  EXPECT_TRUE(profile_section_names(ProfileIndex(Bytes{})).empty());
}

TEST(ProfileSectionNames, StopAtTheBufferWithTheOverflowingNameShortened) {
  // 30 names of 9,999 bytes fill 300,000 bytes; the buffer holds 20 whole ones (200,000
  // bytes with terminators) and 4,798 bytes of the 21st.
  Text file;
  for (int i = 0; i < 30; ++i) file += "[" + Text(9998, 'a') + static_cast<char>('A' + i) + "]\r\n";
  for (const std::size_t index_limit : {profile_index_key_limit, walk_every_file}) {
    const TextArray names = profile_section_names(ProfileIndex(to_bytes(file), index_limit));
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names[0], Text(9998, 'a') + "A");
    EXPECT_EQ(names[19], Text(9998, 'a') + "T");
    EXPECT_EQ(names[20], Text(4798, 'a'));
  }
}

TEST(ProfileIndex, ManyLookupsInALargeFileStayCheap) {
  // 200,000 keys in one section: a lookup must not walk them all.
  Text file = "[s]\r\n";
  for (int i = 0; i < 200000; ++i) file += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  const ProfileIndex index(to_bytes(file));
  for (int i = 0; i < 200000; i += 7) ASSERT_EQ(profile_value(index, "s", "KEY" + std::to_string(i)), std::to_string(i));
  EXPECT_EQ(profile_value(index, "s", "key200000"), "");
}

// An uninstall record of a large product: its INI sections, then the file list of
// 100,000 long Chinese paths as a named section.
Text large_record() {
  const Text folder = "C:\\Program Files\\" + section_cn + "\\";
  Text record = "[" + section_cn + "]\r\n" + key_cn + "=" + folder + "\r\n[cmds]\r\ncount=1\r\nc1=run.exe\r\n";
  record += "\xd0\xb6\xd4\xd8\xc2\xb7\xbe\xb6\x01";  // 卸载路径 and 01
  for (int i = 0; i < 100000; ++i) {
    record += folder;
    for (int depth = 0; depth < 6; ++depth) record += section_cn + key_cn + "\\";
    record += std::to_string(i) + "=" + zhen + ".txt\r\n";  // an "=" in a file name makes a key line
  }
  return record + "\xd0\xb6\xd4\xd8\xc2\xb7\xbe\xb6" "end";
}

TEST(ProfileIndex, ALargeRecordReadsAsTheSmallOneWould) {
  const Text record = large_record();
  ASSERT_GT(record.size(), std::size_t{8} << 20);
  const ProfileIndex index(to_bytes(record), walk_every_file);
  EXPECT_EQ(profile_value(index, section_cn, key_cn), "C:\\Program Files\\" + section_cn + "\\");
  EXPECT_EQ(profile_value(index, "CMDS", "c1"), "run.exe");
  EXPECT_EQ(profile_value(index, "cmds", "count"), "1");
  EXPECT_EQ(profile_value(index, "cmds", "c2"), "");  // walks to the end of the file
  EXPECT_EQ(profile_value(index, "absent", "c1"), "");
  EXPECT_EQ(profile_section_names(index), (TextArray{section_cn, "cmds"}));
  // The same bytes with lookup tables give the same answers.
  const ProfileIndex tables(to_bytes(record));
  for (const auto& [section, key] : {std::pair<Text, Text>{section_cn, key_cn}, {"cmds", "c1"}, {"cmds", "c2"}})
    EXPECT_EQ(profile_value(tables, section, key), profile_value(index, section, key)) << key;
}

}  // namespace
