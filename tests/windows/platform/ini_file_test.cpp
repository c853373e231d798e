// Our profile code against the system's GetPrivateProfileStringA,
// GetPrivateProfileSectionNamesA and WritePrivateProfileStringA. The system's A
// functions read GBK only where the ANSI code page is 936, so the comparison runs in
// the Chinese-locale run and is skipped elsewhere; the other tests here run always.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "scratch_directory.h"

namespace ini_file_test {

// GetACP must return this code page before the differential tests run.
constexpr unsigned chinese_code_page = 936;
// Size handed to GetPrivateProfileStringA; a longer value comes back cut to 10,239 bytes plus the
// terminator, and the 12,000-byte case expects read_ini_value to cut at the same point.
constexpr DWORD value_buffer = 10240;
// The overflow test needs more than this: each of its 30 names is 9,999 bytes, taking 10,000 with
// its NUL, so 300,000 bytes against 204,800 leaves the system's list cut short.
constexpr DWORD names_buffer = 204800;

const Text zhen = "\xd5\xe6";                                       // 真
const Text install_section = "\xc4\xab\xc0\xf9\xc8\xed\xbc\xfe";    // 墨砾软件
const Text install_key = "\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";        // 安装位置

// One lookup: the same pair is asked of our reader and of the system.
struct Query {
  Text section, key;
};

// what labels failures, file is the raw bytes written to disk, and queries are looked up both
// ways.
struct DifferentialCase {
  const char* what;
  Text file;
  std::vector<Query> queries;
};

// A missing key gives the "" default, so it reads as empty. The returned length, which excludes
// the terminator, gives exactly the bytes the system copied.
Text system_value(const Text& path, const Query& q) {
  std::vector<char> buffer(value_buffer, '\0');
  const DWORD length = GetPrivateProfileStringA(q.section.c_str(), q.key.c_str(), "", buffer.data(),
                                                value_buffer, path.c_str());
  return Text(buffer.data(), length);
}

// The buffer holds names that each end in a NUL. The loop steps name by name past each NUL and
// stops at the returned length or at an empty name; for example, "a\0b\0\0" with length 4 gives
// "a", then i=2 gives "b", then i=4 stops.
TextArray system_section_names(const Text& path) {
  std::vector<char> buffer(names_buffer, '\0');
  const DWORD length = GetPrivateProfileSectionNamesA(buffer.data(), names_buffer, path.c_str());
  TextArray names;
  for (DWORD i = 0; i < length;) {
    const Text name(buffer.data() + i);
    if (name.empty()) break;
    names.push_back(name);
    i += static_cast<DWORD>(name.size()) + 1;
  }
  return names;
}

// No case states an expected result: the system's reading of the same file is the expectation, so
// each file probes one rule of the format, with queries that hit and miss it.
const std::vector<DifferentialCase>& differential_cases() {
  static const std::vector<DifferentialCase> cases = {
      {"plain CRLF", "[s]\r\nk=v\r\nx = y z \r\n", {{"s", "k"}, {"s", "x"}, {"S", "K"}, {"s", "none"}, {"t", "k"}}},
      {"LF and CR-only lines", "[a]\nk=1\n[b]\rk=2\rj=3", {{"a", "k"}, {"b", "k"}, {"b", "j"}}},
      {"quotes", "[q]\r\na=\"x\"\r\nb='y'\r\nc=\"z'\r\nd=\"\r\ne=\"\"w\"\"\r\nf=\" p \"\r\n",
       {{"q", "a"}, {"q", "b"}, {"q", "c"}, {"q", "d"}, {"q", "e"}, {"q", "f"}}},
      {"duplicates: first wins", "[s]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\nj=4\r\n", {{"s", "k"}, {"s", "j"}}},
      {"headers", "[a]b]\r\nk=1\r\n[ c ]\r\nk=2\r\n[d] tail\r\nk=3\r\n[e\r\nk=4\r\n",
       {{"a]b", "k"}, {"c", "k"}, {" c ", "k"}, {"d", "k"}, {"e", "k"}}},
      {"keys above any header, lines without =, comments",
       "top=1\r\n[s]\r\nbare\r\n;c=2\r\nk=a=b\r\n", {{"s", "top"}, {"s", "bare"}, {"s", ";c"}, {"s", "k"}}},
      {"blank requested names", "[s]\r\nk=v\r\n", {{"  s  ", " k\t"}, {"s", ""}}},
      {"DOS end-of-file and tabs", "[s]\r\n\tk\t=\tv\x1a\r\n", {{"s", "k"}}},
      {"Chinese names and values",
       "[" + install_section + "]\r\n" + install_key + "=C:\\Program Files\\" + zhen + "\r\n",
       {{install_section, install_key}, {install_section, "x"}}},
      // 癆 (B0 41) and 癮 (B0 61) differ only in a trail byte's ASCII case.
      {"trail bytes do not fold", "[s]\r\n\xb0\x41=1\r\n", {{"s", "\xb0\x61"}, {"s", "\xb0\x41"}}},
      // 乗 is 81 5D: its trail byte is no closing bracket.
      {"trail byte 5D in a header", "[a\x81\x5d]\r\nk=1\r\n[b]\x81\x5d\r\nk=2\r\n",
       {{"a\x81\x5d", "k"}, {"b", "k"}}},
      {"only ASCII letters fold",
       "[s]\r\n\xa3\xc1=1\r\n\xa6\xa1=2\r\n\xa7\xa1=3\r\n\xa2\xf1=4\r\n",
       {{"s", "\xa3\xe1"}, {"s", "\xa6\xc1"}, {"s", "\xa7\xd1"}, {"s", "\xa2\xa1"}, {"S", "\xa3\xc1"}}},
      {"long ASCII value cut to 10,239 bytes", "[s]\r\nk=" + Text(12000, 'a') + "\r\n", {{"s", "k"}}},
      {"empty file", "", {{"s", "k"}}},
  };
  return cases;
}

class IniDifferentialTest : public ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    // The skip comes after the base SetUp so the scratch directory exists for teardown either way.
    if (GetACP() != chinese_code_page) GTEST_SKIP() << "the ANSI code page is not 936";
  }
};

TEST_F(IniDifferentialTest, ReadsAgreeWithTheSystem) {
  int n = 0;
  for (const DifferentialCase& c : differential_cases()) {
    // Each case gets its own file, so no case reads what another wrote.
    const Text path = in_root("case" + std::to_string(n++) + ".ini");
    ASSERT_TRUE(write_whole_file(path, to_bytes(c.file)));
    for (const Query& q : c.queries)
      EXPECT_EQ(read_ini_value(path, q.section, q.key), system_value(path, q))
          << c.what << ": [" << q.section << "] " << q.key;
    // Section names are compared for every case, including the empty file.
    EXPECT_EQ(ini_section_names(path), system_section_names(path)) << c.what;
  }
}

TEST_F(IniDifferentialTest, SectionNamesOverflowingTheBufferAgree) {
  Text file;
  // The suffix runs from 'A' past 'Z' into '[', '\\', ']' and '^', so the last few names also
  // carry bracket characters.
  for (int i = 0; i < 30; ++i) file += "[" + Text(9998, 'n') + static_cast<char>('A' + i) + "]\r\n";
  const Text path = in_root("many.ini");
  ASSERT_TRUE(write_whole_file(path, to_bytes(file)));
  EXPECT_EQ(ini_section_names(path), system_section_names(path));
}

// Wine's WritePrivateProfileStringA rewrites the whole file (blank lines and spacing
// dropped); Windows changes only the key's line, as ours does. So the two files are
// compared through what they read back, which both systems agree on.
TEST_F(IniDifferentialTest, WritesReadBackAsTheSystemsDo) {
  // The start has a comment line, spaces around '=' and a blank line, which a rewrite of only the
  // key's line keeps.
  const Text start = "; head\r\n[s]\r\na = 1\r\n\r\n[t]\r\nb=2\r\n";
  struct Write {
    Text section, key, value;
  };
  // The writes replace an existing value, add keys under a section spelled in another case, create
  // a section with an empty value, set a key spelled in another case, use GBK names, and write "c"
  // a second time so the second write has to find the first one's line.
  const Write writes[] = {{"s", "a", "9"},  {"S", "c", "3"},           {"new", "k", ""},
                          {"t", "B", zhen}, {install_section, install_key, "D:\\" + zhen},
                          {"s", "c", "4"}};
  const Text ours = in_root("ours.ini");
  const Text theirs = in_root("theirs.ini");
  ASSERT_TRUE(write_whole_file(ours, to_bytes(start)));
  ASSERT_TRUE(write_whole_file(theirs, to_bytes(start)));
  for (const Write& w : writes) {
    EXPECT_TRUE(write_ini_value(ours, w.section, w.key, w.value));
    EXPECT_TRUE(WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(), theirs.c_str()));
  }
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());  // flush the system's cache
  // "t","b" is asked in lower case though it was written as "B".
  const Query probes[] = {{"s", "a"}, {"s", "c"}, {"new", "k"}, {"t", "b"}, {install_section, install_key}};
  for (const Query& q : probes) {
    EXPECT_EQ(read_ini_value(ours, q.section, q.key), system_value(theirs, q)) << q.section << " " << q.key;
    // The system also reads our file, so our layout must parse the same way for it.
    EXPECT_EQ(system_value(ours, q), system_value(theirs, q)) << q.section << " " << q.key;
  }
  EXPECT_EQ(ini_section_names(ours), system_section_names(theirs));
}

using IniFileTest = ScratchDirectoryTest;

TEST_F(IniFileTest, AFreshFileIsWrittenInCrlfLines) {
  // The file name is GBK text, and the file does not exist before the first write.
  const Text path = in_root(gbk_file_word + ".ini");
  ASSERT_TRUE(write_ini_value(path, install_section, install_key, "C:\\" + zhen));
  ASSERT_TRUE(write_ini_value(path, install_section, "k", ""));
  // An empty value is still written as "k=", and every line ends in CRLF.
  EXPECT_EQ(read_whole_file(path), to_bytes("[" + install_section + "]\r\n" + install_key + "=C:\\" + zhen + "\r\nk=\r\n"));
  EXPECT_EQ(read_ini_value(path, install_section, install_key), "C:\\" + zhen);
}

TEST_F(IniFileTest, ARewrittenFileIsReadAfresh) {
  const Text path = in_root("fresh.ini");
  ASSERT_TRUE(write_whole_file(path, to_bytes("[s]\r\nk=1\r\n")));
  // The first read sees 1, so the second read must notice the new content and not reuse this
  // result.
  EXPECT_EQ(read_ini_value(path, "s", "k"), "1");
  // Same size, written at once: the file time may not have moved.
  ASSERT_TRUE(write_whole_file(path, to_bytes("[s]\r\nk=2\r\n")));
  EXPECT_EQ(read_ini_value(path, "s", "k"), "2");
}

TEST_F(IniFileTest, BareNamesAreLookedForInTheWindowsDirectory) {
  // The buffer leaves room for the terminator beyond MAX_PATH.
  wchar_t windows[MAX_PATH + 1] = {};
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH + 1), 0u);
  const std::wstring wide = std::wstring(windows) + L"\\lanzhou-bare-test.ini";
  // Written with the system's W call straight into the Windows directory.
  ASSERT_TRUE(WritePrivateProfileStringW(L"s", L"k", L"in windows", wide.c_str()));
  // The same name in the current directory must not be the one read.
  SetCurrentDirectoryW(wide_root().c_str());
  ASSERT_TRUE(write_whole_file(in_root("lanzhou-bare-test.ini"), to_bytes("[s]\r\nk=here\r\n")));
  EXPECT_EQ(read_ini_value("lanzhou-bare-test.ini", "s", "k"), "in windows");
  // Leading spaces still count as a bare name.
  EXPECT_EQ(read_ini_value("  lanzhou-bare-test.ini", "s", "k"), "in windows");
  // A full path reads the file it names.
  EXPECT_EQ(read_ini_value(in_root("lanzhou-bare-test.ini"), "s", "k"), "here");
  DeleteFileW(wide.c_str());
  // With the Windows copy gone, the bare name reads empty and still does not fall back to the
  // current directory.
  EXPECT_EQ(read_ini_value("lanzhou-bare-test.ini", "s", "k"), "");
}

TEST_F(IniFileTest, HostileFilesReadAsEmptyWithoutHarm) {
  const Text big = in_root("big.ini");
  // One byte over profile_file_size_limit.
  Bytes huge(profile_file_size_limit + 1, 'a');
  const Text head = "[s]\r\nk=v\r\n";
  // The start is a valid section, so the empty results come from the size alone.
  std::copy(head.begin(), head.end(), huge.begin());
  ASSERT_TRUE(write_whole_file(big, huge));
  EXPECT_EQ(read_ini_value(big, "s", "k"), "");
  EXPECT_TRUE(ini_section_names(big).empty());
  EXPECT_FALSE(write_ini_value(big, "s", "k", "w"));  // and left as it was
  // The refused write leaves the size unchanged.
  EXPECT_EQ(read_whole_file(big).size(), huge.size());

  const Text damaged = in_root("damaged.ini");
  // An unclosed header, invalid lead bytes and an empty key come before a valid [s], whose raw
  // value bytes must still come through.
  ASSERT_TRUE(write_whole_file(damaged, to_bytes("[s\r\n\xff\xfe=\x81\r\n=\r\n[s]\r\nk=\xff\x81\r\n")));
  EXPECT_EQ(read_ini_value(damaged, "s", "k"), "\xff\x81");
  EXPECT_EQ(read_ini_value(in_root("absent.ini"), "s", "k"), "");
  EXPECT_TRUE(ini_section_names(in_root("absent.ini")).empty());
  // A directory reads as empty like a missing file.
  EXPECT_EQ(read_ini_value(root_, "s", "k"), "");  // a directory
}

}  // namespace
