/*
 * Checks create_directory_chain, which builds each missing level of an absolute drive path such as
 * C:\a\b and reports success. Existing levels and a trailing backslash still succeed. Share paths,
 * relative paths, a bare drive and a two-letter drive prefix are refused. An empty, dot or dot-dot
 * level fails after the levels before it were made. A level that is an existing file also fails.
 */
#include <gtest/gtest.h>

#include "package/directory_chain.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "test_files.h"

namespace directory_chain_test {

class DirectoryChain : public ScratchFolder {};

TEST_F(DirectoryChain, CreatesEveryMissingLevel) {
  const Text deep = path(to_text(utf8_to_gbk("产品")) + "\\a\\b");
  EXPECT_TRUE(create_directory_chain(deep));
  EXPECT_TRUE(directory_exists(deep));
  EXPECT_TRUE(create_directory_chain(deep)) << "existing levels are fine";
  EXPECT_TRUE(create_directory_chain(deep + "\\")) << "a trailing backslash adds no level";
}

TEST_F(DirectoryChain, RefusesWhatIsNoAbsoluteDrivePath) {
  struct Case {
    const char* what;
    Text path;
  };
  const Case cases[] = {
      {"share", "\\\\server\\share\\dir"},
      {"relative", "relative\\dir"},
      {"drive only", "C:"},
      {"no drive letter form", "CC:\\dir"},
  };
  for (const Case& c : cases) EXPECT_FALSE(create_directory_chain(c.path)) << c.what;
  // The refused relative path made nothing in the current directory.
  EXPECT_FALSE(directory_exists("relative"));
}

TEST_F(DirectoryChain, StopsAtAnEmptyDotOrDotDotLevel) {
  struct Case {
    const char* what;
    Text bad_level;
  };
  const Case cases[] = {{"empty", "x\\\\y"}, {"dot", "x\\.\\y"}, {"dot dot", "x\\..\\y"}};
  for (const Case& c : cases) {
    // For x\..\y the chain stops at the dot-dot level, leaving x made and no y beside it.
    EXPECT_FALSE(create_directory_chain(path(c.bad_level))) << c.what;
    EXPECT_TRUE(directory_exists(path("x"))) << "levels before it remain: " << c.what;
    EXPECT_FALSE(directory_exists(path("y"))) << c.what;
  }
}

TEST_F(DirectoryChain, LevelThatIsAFileFails) {
  ASSERT_TRUE(write_whole_file(path("file"), to_bytes("x")));
  EXPECT_FALSE(create_directory_chain(path("file\\sub")));
}

}  // namespace
