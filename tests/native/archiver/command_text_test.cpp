// The command texts the setup program sends, and texts that must be refused.
#include <gtest/gtest.h>

#include "archive_test_support.h"
#include <cstring>

#include "command/command_tokens.h"
#include "command/sevenzip_exports.h"
#include "command/extract_command.h"
#include "core/archive_error.h"

namespace archiver_test {
namespace command_text_test {

using archiver::ArchiveError;
using archiver::parse_extract_command;

// The startup text: verb x, archive, -hide, -y, a target ending in backslash-quote, a lone * and
// an empty password; x keeps paths, -y sets overwrite, and * gives no patterns.
TEST(CommandText, StartupTextOfTheCaller) {
  const auto cmd = parse_extract_command("x  \"C:\\Temp\\1A2.tmp\\data.7z\" -hide -y \"C:\\Temp\\1A2.tmp\\\" * -p\"\"");
  EXPECT_TRUE(cmd.keep_paths);
  EXPECT_TRUE(cmd.overwrite);
  EXPECT_TRUE(cmd.patterns.empty());
  EXPECT_TRUE(cmd.password.empty());
#ifdef _WIN32
  EXPECT_EQ(u"C:\\Temp\\1A2.tmp\\data.7z", cmd.archive_path);
  EXPECT_EQ(u"C:\\Temp\\1A2.tmp", cmd.target_dir);
#else
  EXPECT_EQ(u"C:/Temp/1A2.tmp/data.7z", cmd.archive_path);
  EXPECT_EQ(u"C:/Temp/1A2.tmp", cmd.target_dir);
#endif
}

TEST(CommandText, InstallTextWithBlanksPasswordAndNames) {
  const auto cmd = parse_extract_command("e  \"/a b/setup.exe\" -hide -y \"/Prod dir\\\" \"x y.txt\" \"sub\\z\"  -p\"p w\"");
  // Verb e extracts without the stored folder paths.
  EXPECT_FALSE(cmd.keep_paths);
  EXPECT_EQ(u"/a b/setup.exe", cmd.archive_path);
  EXPECT_EQ(u"/Prod dir", cmd.target_dir);
  ASSERT_EQ(2u, cmd.patterns.size());
  EXPECT_EQ(u"x y.txt", cmd.patterns[0]);
  // A backslash inside a name pattern stays as written, unlike the paths above.
  EXPECT_EQ(u"sub\\z", cmd.patterns[1]);
  EXPECT_EQ(u"p w", cmd.password);
}

TEST(CommandText, GbkNamesAndPasswordBecomeUnicode) {
  // "安装" and "密码" in GBK.
  const auto cmd = parse_extract_command("x  \"/tmp/\xB0\xB2\xD7\xB0.7z\" -y \"/out\\\" * -p\"\xC3\xDC\xC2\xEB\"");
  EXPECT_EQ(u"/tmp/安装.7z", cmd.archive_path);
  EXPECT_EQ(u"密码", cmd.password);
}

TEST(CommandText, TokensFollowCommandLineRules) {
  // Quotes only group: d"e f"g joins into the single token "de fg", -p"" gives "-p", and a lone ""
  // gives an empty token.
  const auto t = archiver::split_command_tokens("a  \"b c\" d\"e f\"g -p\"\" \"\"");
  ASSERT_TRUE(t);
  EXPECT_EQ((std::vector<std::string>{"a", "b c", "de fg", "-p", ""}), *t);
}

TEST(CommandText, DoubledQuoteInsideQuotesIsOneQuote) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  };
  // Inside quotes, two quotes in a row stand for one literal quote and do not end the quoted part.
  const Case cases[] = {
      {"\"pass\"\"word\"", {"pass\"word"}},
      {"-p\"a\"\"b\"", {"-pa\"b"}},
      {"\"\"\"\"", {"\""}},
      {"\"a\"\"\" b", {"a\"", "b"}},
      {"-p\"\" \"\"", {"-p", ""}},
      {"\"C:\\dir\\\" *", {"C:\\dir\\", "*"}},       // a trailing backslash is no escape
      {"\"C:\\a\\\" \"C:\\b\\\"", {"C:\\a\\", "C:\\b\\"}},
  };
  for (const Case& c : cases) {
    const auto t = archiver::split_command_tokens(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(c.tokens, *t) << c.text;
  }
  // In "a"" the doubled quote is a literal, so the quoted part is still open at the end and the
  // text is refused.
  EXPECT_FALSE(archiver::split_command_tokens("\"a\"\"")) << "a doubled quote does not close";
}

TEST(CommandText, PasswordWithBlankAndQuote) {
  // "密码 pass"word" in GBK, its quote doubled as the setup program writes it.
  const auto cmd =
      parse_extract_command("x  \"C:\\p\\setup.exe\" -hide -y \"C:\\Prod\\\" * -p\"\xC3\xDC\xC2\xEB pass\"\"word\"");
  // The GBK bytes become Unicode, the doubled quote becomes one quote, and the blank inside the
  // quotes is kept.
  EXPECT_EQ(u"密码 pass\"word", cmd.password);
#ifdef _WIN32
  EXPECT_EQ(u"C:\\Prod", cmd.target_dir);
#else
  EXPECT_EQ(u"C:/Prod", cmd.target_dir);
#endif
  EXPECT_TRUE(cmd.patterns.empty());
}

TEST(CommandText, MalformedTextsAreRefused) {
  const char* const bad[] = {
      "",                                     // nothing
      "   ",                                  // blanks only
      "x  \"/a.7z\" -hide -y \"/out\\ * -p",      // a quote left open
      "t  \"/a.7z\" -y \"/out\\\" *",         // a command we do not run
      "x  -hide -y",                          // no archive
      "x  \"/a.7z\" -q \"/out\\\"",           // an unknown switch
      "x  \"/a.7z\" \"/o1\\\" -o/o2",         // two targets
      "x  \"/a\x81\".7z \"/out\\\"",          // broken GBK
  };
  // Each bad text must throw from the parser and also make the exported entry point return
  // non-zero.
  for (const char* text : bad) EXPECT_THROW(parse_extract_command(text), ArchiveError) << text;
  for (const char* text : bad) EXPECT_NE(0, sevenzip(text)) << text;
}

TEST(CommandText, OutputBufferGetsATerminatedMessageWithinItsSize) {
  char buffer[8];
  std::memset(buffer, 'X', sizeof(buffer));
  // With size 5 the message must end within those 5 bytes; buffer[5] still holding 'X' shows
  // nothing was written past the given size.
  EXPECT_NE(0, SevenZip(nullptr, "bogus", buffer, 5));
  EXPECT_LT(std::strlen(buffer), 5u);
  EXPECT_EQ('X', buffer[5]);
  // A null buffer of size 0 and a null command text must still just return failure.
  EXPECT_NE(0, SevenZip(nullptr, "bogus", nullptr, 0));
  EXPECT_NE(0, SevenZip(nullptr, nullptr, buffer, sizeof(buffer)));
}

}  // namespace
}  // namespace archiver_test
