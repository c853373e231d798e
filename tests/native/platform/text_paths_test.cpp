#include <gtest/gtest.h>

#include "platform/text_paths.h"

namespace text_paths_test {

struct PathCase {
  const char* path;
  const char* extension;
  const char* parent;
};

const PathCase path_cases[] = {
    {"C:\\A\\b.exe", "exe", "C:\\A"},
    {"C:\\A\\b.tar.gz", "gz", "C:\\A"},
    {"C:\\A.d\\b", "d\\b", "C:\\A.d"},  // the last dot may lie in a folder name
    {"C:\\A\\b.", "", "C:\\A"},
    {"noext", "", "noext"},
    {"C:\\A\\", "", "C:\\A"},
    {"C:\\A\\B\\A", "", "C:\\A\\B"},
    {"", "", ""},
    // 赂 (C2 5C) ends in a backslash byte that is no separator.
    {"C:\\\xc2\x5c.txt", "txt", "C:"},
};

TEST(PathText, ExtensionAndParent) {
  for (const PathCase& c : path_cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(get_file_extension(c.path), c.extension);
    EXPECT_EQ(get_parent_directory(c.path), c.parent);
  }
}

TEST(PathText, ExtractTextBetween) {
  struct Case {
    std::int64_t p, e;
    const char* expected;
  };
  const Case cases[] = {{0, 3, "ab"}, {1, 5, "bc"}, {3, 2, ""}, {2, 9, "c"}, {-1, 3, ""},
                        {0, 1, ""},   {0, 0, ""},   {0, -4, ""}, {9, 2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + "," + std::to_string(c.e));
    EXPECT_EQ(extract_text_between("abc", c.p, c.e), c.expected);
  }
  EXPECT_EQ(extract_text_between("", 0, 5), "");
}

TEST(PathText, FindSingleByteStepsOverDoubleByteCharacters) {
  const std::string text = "\xc2\x5c\\x";  // 赂 then a real backslash
  EXPECT_EQ(find_single_byte(text, '\\'), 3);
  EXPECT_EQ(find_single_byte("a\"b\"", '"', 3), 4);
  EXPECT_EQ(find_single_byte("abc", '"'), -1);
}

TEST(PathText, FileNameIsTheTextAfterTheLastBackslash) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files\\App\\app.exe", "app.exe"},
      {"app.exe", "app.exe"},  // no backslash: the whole path
      {"C:\\App\\", ""},
      {"", ""},
      {"C:\\\xc2\x5c.exe", "\xc2\x5c.exe"},  // 赂's trail byte is no separator
  };
  for (const auto& [path, name] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(get_file_name(path), name);
  }
}

}  // namespace
