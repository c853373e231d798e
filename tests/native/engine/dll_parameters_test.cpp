/*
 * Tests parse_dll_parameters, which reads CRLF-separated lines of a label, a type word and a value
 * joined by the full-width GBK comma, and dll_argument, which turns each parsed parameter into the
 * word passed to a DLL function. The type word picks the kind: the integer word takes leading
 * decimal digits, the byte word takes hex pairs with blanks removed, the text word keeps the value
 * as written, and any other word gives none. Each line's result stays at its line's position.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/dll_parameters.h"

namespace dll_parameters_test {

// GBK words of the parameter lines.
const Text comma = "\xa3\xac";                      // ，
const Text text_type = "\xce\xc4\xb1\xbe\xd0\xcd";   // 文本型
const Text bytes_type = "\xd7\xd6\xbd\xda\xbc\xaf";  // 字节集
const Text int_type = "\xd5\xfb\xca\xfd\xd0\xcd";    // 整数型
const Text string_type = "\xd7\xd6\xb7\xfb\xb4\xae";  // 字符串: no type of the format

// Joins label, type word and value with the full-width comma, the only separator the parser
// accepts.
Text line(const Text& type, const Text& value) { return "p" + comma + type + comma + value; }

// What a parameter passes, written so that a table can hold it.
Text described(const DllParameter& p) {
  // Turns each kind into a short string so that expectations compare as text; bytes are printed as
  // uppercase hex pairs.
  switch (p.kind) {
    case DllParameterKind::none: return "none";
    case DllParameterKind::integer: return "int " + std::to_string(p.integer);
    case DllParameterKind::text: return "text [" + p.text + "]";
    case DllParameterKind::bytes: {
      Text out = "bytes";
      char hex[4];
      // The last byte is the zero that follows every decoded value.
      for (std::size_t i = 0; i + 1 < p.bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, " %02X", p.bytes[i]);
        out += hex;
      }
      return out;
    }
  }
  // Reached only for a kind that none of the four cases matches.
  return "?";
}

struct LineCase {
  const char* what;
  Text line;
  Text parameter;
};

TEST(DllParameterLine, TypeWordDecidesTheArgument) {
  // Worked cases: "0x10" stops at the x after the 0 and gives 0; "ABC" keeps the pair AB and drops
  // the lone C; "0G" gives byte 00; " 0 A1 B " becomes 0A1B once blanks are removed, so 0A 1B.
  const LineCase cases[] = {
      {"integer", line(int_type, "7"), "int 7"},
      {"negative integer", line(int_type, "-5"), "int -5"},
      {"hex is no integer", line(int_type, "0x10"), "int 0"},
      {"leading digits", line(int_type, "12ab"), "int 12"},
      {"integer without digits", line(int_type, "abc"), "int 0"},
      {"bytes", line(bytes_type, "0A 1b FF"), "bytes 0A 1B FF"},
      {"odd bytes", line(bytes_type, "ABC"), "bytes AB"},
      {"bad hex digit", line(bytes_type, "0G"), "bytes 00"},
      {"bytes lose every blank", line(bytes_type, " 0 A1 B "), "bytes 0A 1B"},
      {"text keeps its blanks", line(text_type, " a b "), "text [ a b ]"},
      {"text in GBK", line(text_type, "\xd6\xd0\xce\xc4"), "text [\xd6\xd0\xce\xc4]"},
      {"placeholder kept", line(text_type, "%InstallPath%"), "text [%InstallPath%]"},
      {"unknown type", line(string_type, "7"), "none"},
      {"type compared byte for byte", line(" " + int_type, "7"), "none"},
      {"further items ignored", line(int_type, "3") + comma + "9", "int 3"},
      {"ASCII commas separate nothing", "p," + int_type + ",7", "none"},
      {"empty text value", "p" + comma + text_type, "text []"},
      {"empty bytes value", "p" + comma + bytes_type + comma, "bytes"},
      {"empty integer value", "p" + comma + int_type, "int 0"},
      {"label only", "p", "none"},
      {"empty line", "", "none"},
  };
  for (const LineCase& c : cases) {
    // The line under test is the first line, so only position 0 is checked.
    EXPECT_EQ(described(parse_dll_parameters(c.line)[0]), c.parameter) << c.what;
  }
}

TEST(DllParameterLines, PositionsFollowTheLines) {
  // The blank line between the int line and the text line still takes position 2.
  const Text text = line(string_type, "1") + "\r\n" + line(int_type, "7") + "\r\n\r\n" + line(text_type, "x");
  const DllParameters p = parse_dll_parameters(text);
  EXPECT_EQ(described(p[0]), "none");
  EXPECT_EQ(described(p[1]), "int 7");
  EXPECT_EQ(described(p[2]), "none");  // the empty line keeps its position
  EXPECT_EQ(described(p[3]), "text [x]");
  for (std::size_t k = 4; k < p.size(); ++k) EXPECT_EQ(described(p[k]), "none") << k;
}

TEST(DllParameterLines, EmptyTextGivesNoParameters) {
  for (const Text& text : {Text(), Text("\r\n")}) {
    for (const DllParameter& p : parse_dll_parameters(text)) EXPECT_EQ(described(p), "none");
  }
}

TEST(DllParameterLines, LinesAfterTheFifteenthAreNotRead) {
  Text text;
  for (int k = 1; k <= 17; ++k) text += line(int_type, std::to_string(k)) + "\r\n";
  const DllParameters p = parse_dll_parameters(text);
  // Every position that exists holds its own line's value, so no line is shifted or merged into
  // another.
  for (std::size_t k = 0; k < p.size(); ++k) EXPECT_EQ(described(p[k]), "int " + std::to_string(k + 1));
}

TEST(DllParameterLines, OnlyCrLfBreaksALine) {
  // A bare LF or CR does not end a line, so the whole input is one line and position 1 is empty.
  const DllParameters p = parse_dll_parameters(line(text_type, "a\nb") + "\r" + line(int_type, "1"));
  EXPECT_EQ(described(p[0]), "text [a\nb\rp]");  // the rest of the bare-CR line is its fourth item
  EXPECT_EQ(described(p[1]), "none");
}

TEST(DllArgument, PassesTheIntegerOrTheAddressOfTheValue) {
  const DllParameters p = parse_dll_parameters(line(int_type, "-5") + "\r\n" + line(bytes_type, "0A1B") + "\r\n" +
                                               line(text_type, "abc") + "\r\n" + line(bytes_type, ""));
  // An integer is passed as the value itself, so casting back recovers -5.
  EXPECT_EQ(static_cast<std::intptr_t>(dll_argument(p[0])), -5);
  // Bytes and text are passed as the address of the decoded value.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(dll_argument(p[1]));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 0x1B);
  const auto* text = reinterpret_cast<const char*>(dll_argument(p[2]));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "abc");
  // An empty byte value still passes a readable address, of a zero byte.
  const auto* empty = reinterpret_cast<const std::uint8_t*>(dll_argument(p[3]));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], 0);
  // Positions without a parameter pass zero.
  for (std::size_t k = 4; k < p.size(); ++k) EXPECT_EQ(dll_argument(p[k]), 0u) << k;
}

}  // namespace
