// Archives that 7zz makes, extracted through the command text and compared with 7zz's
// own extraction of the same archive: contents, tree, permission bits, times.
#include <gtest/gtest.h>

#include <cstdio>

#include "archive_test_support.h"
#include "command/sevenzip_runner.h"

namespace archiver_test {
namespace reference_extraction_test {

// Chooses which builder fills the source folder: make_mixed_tree, make_program_tree or
// make_code_tree.
enum class Tree { mixed, program, code };

struct ReferenceCase {
  const char* name;
  Tree tree;
  const char* switches;
  // Empty means the archive has no password.
  const char* password;
};

// Each row is one archive made by make_7z with these switches; -mf=off stops 7-Zip from adding its
// own filter, so -m0 and -m1 are the whole chain, and bcj2's -mb switches bind BCJ2's three output
// streams to their own LZMA coders.
const ReferenceCase cases[] = {
    {"copy", Tree::mixed, "-mf=off -m0=copy", ""},
    {"copy_plain_header", Tree::mixed, "-mf=off -m0=copy -mhc=off", ""},
    {"lzma", Tree::mixed, "-mf=off -m0=lzma", ""},
    {"lzma2", Tree::mixed, "-mf=off -m0=lzma2", ""},
    {"deflate", Tree::mixed, "-mf=off -m0=deflate", ""},
    {"deflate_code", Tree::code, "-mf=off -m0=deflate -mx9", ""},
    {"deflate64", Tree::mixed, "-mf=off -m0=deflate64", ""},
    {"deflate64_long_matches", Tree::code, "-mf=off -m0=deflate64 -mx9", ""},
    {"bzip2", Tree::mixed, "-mf=off -m0=bzip2", ""},
    {"bzip2_small_blocks_threads", Tree::code, "-mf=off -m0=bzip2:d=100k -mmt4", ""},
    {"ppmd", Tree::mixed, "-mf=off -m0=ppmd", ""},
    {"ppmd_order2", Tree::code, "-mf=off -m0=ppmd:o=2:mem=1m", ""},
    // Memory for a fraction of the input: the model starts over many times.
    {"ppmd_restarts", Tree::code, "-mf=off -m0=ppmd:o=32:mem=64k", ""},
    {"ppmd_solid_password", Tree::mixed, "-mf=off -m0=ppmd:o=8 -ms=on -pGeheim", "Geheim"},
    {"arm", Tree::code, "-mf=off -m0=arm -m1=lzma2", ""},
    {"armt", Tree::code, "-mf=off -m0=armt -m1=lzma2", ""},
    {"ppc", Tree::code, "-mf=off -m0=ppc -m1=lzma2", ""},
    {"sparc", Tree::code, "-mf=off -m0=sparc -m1=lzma2", ""},
    {"ia64", Tree::code, "-mf=off -m0=ia64 -m1=lzma2", ""},
    {"riscv", Tree::code, "-mf=off -m0=riscv -m1=lzma2", ""},
    {"swap2", Tree::code, "-mf=off -m0=swap2 -m1=lzma2", ""},
    {"swap4", Tree::code, "-mf=off -m0=swap4 -m1=lzma2", ""},
    {"arm64_code", Tree::code, "-mf=off -m0=arm64 -m1=lzma2", ""},
    {"filters_non_solid", Tree::code, "-mf=off -m0=armt -m1=ppmd -ms=off", ""},
    {"bcj_lzma", Tree::program, "-mf=off -m0=bcj -m1=lzma", ""},
    {"bcj2", Tree::program,
     "-mf=off -m0=BCJ2 -m1=LZMA -m2=LZMA -m3=LZMA -mb0s0:1 -mb0s1:2 -mb0s2:3", ""},
    {"arm64", Tree::program, "-mf=off -m0=arm64 -m1=lzma2", ""},
    {"delta", Tree::mixed, "-mf=off -m0=delta:4 -m1=lzma2", ""},
    {"mx9_default_chain", Tree::program, "-mx9", ""},
    // Dictionary resets every 64 KiB: blocks that decode on several threads.
    {"lzma2_blocks_threads", Tree::program, "-mf=off -m0=LZMA2:c=64k -mmt4 -ms=on", ""},
    {"lzma2_blocks_one_thread", Tree::mixed, "-mf=off -m0=LZMA2:c=64k -mmt1 -ms=on", ""},
    {"lzma2_blocks_filter_chain", Tree::program, "-m0=BCJ -m1=LZMA2:c=128k -mmt2 -ms=on", ""},
    {"lzma2_blocks_encrypted", Tree::mixed, "-m0=LZMA2:c=64k -mmt4 -pGeheim", "Geheim"},
    {"solid", Tree::mixed, "-ms=on", ""},
    {"non_solid", Tree::mixed, "-ms=off", ""},
    {"password", Tree::mixed, "-pGeheim", "Geheim"},
    {"password_chinese", Tree::mixed, "-p密码123", "密码123"},
    {"password_encrypted_header", Tree::program, "-mx9 -pGeheim -mhe=on", "Geheim"},
};

class ReferenceExtraction : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceExtraction, MatchesSevenZipWithAndWithoutFolders) {
  const ReferenceCase& c = GetParam();
  TempDir dir;
  const fs::path source = dir / "source";
  if (c.tree == Tree::mixed) make_mixed_tree(source);
  else if (c.tree == Tree::program) make_program_tree(source);
  else make_code_tree(source);
  const fs::path archive = make_7z(source, dir / "test.7z", c.switches);
  // -p- tells 7zz there is no password so it never stops to ask; a real one is single-quoted so
  // the shell passes it as it stands, Chinese included.
  const std::string pw = *c.password ? std::string(" '-p") + c.password + "'" : std::string(" -p-");

  // x keeps the folder tree; both extractions are compared through describe_tree, which covers
  // contents, tree, permission bits and times.
  ASSERT_EQ(0, run_shell("7zz x -bso0 -bsp0 -y" + pw + " -o" + quoted(dir / "ref_x") + " " + quoted(archive)));
  ASSERT_EQ(0, sevenzip(caller_command('x', archive, dir / "ours_x", c.password)));
  EXPECT_EQ(describe_tree(dir / "ref_x"), describe_tree(dir / "ours_x"));

  // e writes every file flat into one folder, so two files of the same name would meet; the trees
  // used here are compared as they come out.
  ASSERT_EQ(0, run_shell("7zz e -bso0 -bsp0 -y" + pw + " -o" + quoted(dir / "ref_e") + " " + quoted(archive)));
  ASSERT_EQ(0, sevenzip(caller_command('e', archive, dir / "ours_e", c.password)));
  // 7zz e also creates the empty folders flat; "e" here writes files only.
  std::string ref = describe_tree(dir / "ref_e");
  std::string ours = describe_tree(dir / "ours_e");
  std::string ref_files;
  // Keeps each line of 7zz's listing, newline included, except the lines describing a folder, so
  // only the files are compared with ours.
  for (std::size_t start = 0; start < ref.size();) {
    const std::size_t end = ref.find('\n', start);
    const std::string line = ref.substr(start, end - start + 1);
    if (line.find(" dir ") == std::string::npos) ref_files += line;
    start = end + 1;
  }
  EXPECT_EQ(ref_files, ours);
}

INSTANTIATE_TEST_SUITE_P(SevenZipArchives, ReferenceExtraction, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceExtraction, EmptyArchiveSucceedsWithNothingWritten) {
  TempDir dir;
  fs::create_directories(dir / "source");
  write_file(dir / "source" / "x.txt", "x");
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", "");
  // Deleting the only file leaves a 7z archive with no entries at all.
  ASSERT_EQ(0, run_shell("7zz d -bso0 -bsp0 " + quoted(archive) + " x.txt"));
  EXPECT_EQ(0, sevenzip(caller_command('x', archive, dir / "out", "")));
  // Even with nothing to write, the output folder is created and the run reports success.
  EXPECT_TRUE(fs::is_directory(dir / "out"));
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(ReferenceExtraction, OverwritesExistingReadOnlyFile) {
  TempDir dir;
  write_file(dir / "source" / "f.txt", "new contents");
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", "");
  write_file(dir / "out" / "f.txt", "old");
  // Only the owner's read bit is left, so the old file is read-only; extraction must still replace
  // it.
  fs::permissions(dir / "out" / "f.txt", fs::perms::owner_read);
  ASSERT_EQ(0, sevenzip(caller_command('x', archive, dir / "out", "")));
  EXPECT_EQ("new contents", read_file(dir / "out" / "f.txt"));
}

// A folder where a file goes stops that file only: the folder stays as it was, the
// other files come out, and no temporary file is left.
TEST(ReferenceExtraction, FolderInTheWayOfAFileIsAnIoError) {
  TempDir dir;
  write_file(dir / "source" / "a.txt", "first");
  write_file(dir / "source" / "b.txt", "second");
  // -ms=off puts each file in a folder of its own, so the failure on a.txt does not stop b.txt
  // from decoding.
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", "-ms=off");
  write_file(dir / "out" / "a.txt" / "inner.txt", "kept");
  // The run as a whole still reports the I/O error although b.txt came out.
  EXPECT_EQ(archiver::result_io_error, sevenzip(caller_command('x', archive, dir / "out", "")));
  EXPECT_EQ("kept", read_file(dir / "out" / "a.txt" / "inner.txt"));
  EXPECT_EQ("second", read_file(dir / "out" / "b.txt"));
  // Any name containing ".tmp" anywhere under out counts as a leftover temporary file.
  for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
    EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << "temporary left: " << e.path();
}

// Thousands of one-file folders: each costs the same, whatever its place.
TEST(ReferenceExtraction, ManySmallFoldersMatchSevenZip) {
  TempDir dir;
  // 3000 files over 17 folders (i % 17), sized i % 300 bytes, so every 300th file is empty and the
  // folders are of uneven size.
  for (int i = 0; i < 3000; ++i) {
    char folder[16], name[16];
    std::snprintf(folder, sizeof folder, "d%d", i % 17);
    std::snprintf(name, sizeof name, "f%d.txt", i);
    write_file(dir / "source" / folder / name, text_bytes(std::size_t(i % 300), std::uint32_t(i)));
  }
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", "-ms=off");
  ASSERT_EQ(0, run_shell("7zz x -bso0 -bsp0 -y -o" + quoted(dir / "ref") + " " + quoted(archive)));
  ASSERT_EQ(0, sevenzip(caller_command('x', archive, dir / "ours", "")));
  EXPECT_EQ(describe_tree(dir / "ref"), describe_tree(dir / "ours"));
}

TEST(ReferenceExtraction, QuotedNamesSelectThoseEntriesWithEitherSeparator) {
  TempDir dir;
  make_mixed_tree(dir / "source");
  const fs::path archive = make_7z(dir / "source", dir / "t.7z", "");
  // One selected name uses a backslash and the other a forward slash; both must resolve to their
  // entries.
  ASSERT_EQ(0, sevenzip(caller_command('x', archive, dir / "out", "", {"data\\random.bin", "中文目录/说明.txt"})));
  EXPECT_EQ(read_file(dir / "source" / "data" / "random.bin"), read_file(dir / "out" / "data" / "random.bin"));
  EXPECT_TRUE(fs::exists(dir / "out" / fs::path("中文目录") / fs::path("说明.txt")));
  // Entries not named, such as readme.txt and data/empty.dat, must not be extracted.
  EXPECT_FALSE(fs::exists(dir / "out" / "readme.txt"));
  EXPECT_FALSE(fs::exists(dir / "out" / "data" / "empty.dat"));
}

}  // namespace
}  // namespace archiver_test
