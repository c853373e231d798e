// What a failed extraction tells the user: the product's words, naming what failed.
#include <gtest/gtest.h>

#include "package/archiver_failure.h"

namespace archiver_failure_test {

// GBK spellings used below.
const Text path = "C:\\Program Files\\\xb2\xfa\xc6\xb7\\a.txt";  // C:\Program Files\产品\a.txt
// Full-width quotes that wrap a failing path in the message.
const Text open_quote = "\xa1\xb0", close_quote = "\xa1\xb1";   // “ ”
const Text open_bracket = "\xa3\xa8", close_bracket = "\xa3\xa9";  // （ ）
// Prefix for a full disk; it ends in a full-width comma, so the cannot-write message follows it
// directly.
const Text disk_full = "\xb4\xc5\xc5\xcc\xbf\xd5\xbc\xe4\xb2\xbb\xd7\xe3\xa3\xac";  // 磁盘空间不足，
const Text cannot_write = "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xce\xc4\xbc\xfe";  // 无法写入文件
const Text cannot_create_file = "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xce\xc4\xbc\xfe";  // 无法创建文件
const Text cannot_create_folder = "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xce\xc4\xbc\xfe\xbc\xd0";  // 无法创建文件夹
const Text cannot_create_target = "\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8\xb0\xb2\xd7\xb0\xc4\xbf\xc2\xbc";  // 无法创建安装目录
const Text cannot_read_package = "\xce\xde\xb7\xa8\xb6\xc1\xc8\xa1\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe";  // 无法读取安装文件
// Used for an I/O failure whose library text is not recognised, with that text shown in brackets
// after it.
const Text other_io = "\xce\xde\xb7\xa8\xd0\xb4\xc8\xeb\xb0\xb2\xd7\xb0\xc4\xbf\xc2\xbc";  // 无法写入安装目录
// Shared by data errors, CRC mismatches and a missing archive, each followed by the library text
// in brackets.
const Text damaged = "\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xd2\xd1\xcb\xf0\xbb\xb5";  // 安装文件已损坏
const Text wrong_password = "\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xb5\xc4\xc3\xdc\xc2\xeb\xb2\xbb\xd5\xfd\xc8\xb7";  // 安装文件的密码不正确
// Prefix for an unsupported compression method; the library text follows it in brackets.
const Text unsupported = "\xb0\xb2\xd7\xb0\xce\xc4\xbc\xfe\xca\xb9\xd3\xc3\xc1\xcb\xb2\xbb\xd6\xa7\xb3\xd6\xb5\xc4\xd1\xb9\xcb\xf5\xb7\xbd\xca\xbd";
const Text out_of_memory = "\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3";  // 内存不足
// Used with the library text in brackets for a bad command, and alone for a result code with no
// wording of its own.
const Text internal = "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2\xc4\xda\xb2\xbf\xb4\xed\xce\xf3";  // 安装程序内部错误

// Appended after the folder message when a file stands where the folder goes; it begins with a
// full-width colon.
const Text file_in_the_way = "\xa3\xba\xd2\xd1\xd3\xd0\xcd\xac\xc3\xfb\xb5\xc4\xce\xc4\xbc\xfe";  // ：已有同名的文件
const Text in_the_install_folder = "\xb0\xb2\xd7\xb0\xc4\xbf\xc2\xbc\xd6\xd0\xb5\xc4";  // 安装目录中的
// Follows the quoted path when a link stands where a folder or file goes.
const Text is_a_link = "\xca\xc7\xd2\xbb\xb8\xf6\xc1\xb4\xbd\xd3\xa3\xac\xc3\xbb\xd3\xd0\xd0\xb4\xc8\xeb\xc6\xe4\xd6\xd0";  // 是一个链接，没有写入其中

// Wraps a path in the full-width quotes, as each message that names a path does.
Text quoted(const Text& what) { return open_quote + what + close_quote; }
// Wraps library text that is shown as it came in full-width brackets.
Text detail(const Text& what) { return open_bracket + what + close_bracket; }

// result is the archiver's code; library_text is the library's own English text, which for I/O
// errors carries the path after a colon.
struct FailureCase {
  const char* what;
  std::int32_t result;
  Text library_text;
  Text expected;
};

// For I/O errors, the wording is chosen by the phrase before ": " and the path after it is quoted.
// A known phrase without a path falls back to the general I/O message with the raw text in
// brackets. Wrong password and out of memory drop the library text, and success gives an empty
// text.
TEST(ArchiverFailureText, NamesWhatFailedInTheProductsWords) {
  const FailureCase cases[] = {
      {"success says nothing", archiver_ok, "OK", ""},
      {"disk full", archiver_io_error, "the disk is full: " + path, disk_full + cannot_write + quoted(path)},
      {"unwritable file", archiver_io_error, "cannot write the file: " + path, cannot_write + quoted(path)},
      {"file not created", archiver_io_error, "cannot create the file: " + path, cannot_create_file + quoted(path)},
      {"missing target", archiver_io_error, "cannot create the target directory: Q:\\App",
       cannot_create_target + quoted("Q:\\App")},
      {"folder not created", archiver_io_error, "cannot create a folder: C:\\App\\sub",
       cannot_create_folder + quoted("C:\\App\\sub")},
      {"file where a folder goes", archiver_io_error, "a file stands where a folder goes: C:\\App\\sub",
       cannot_create_folder + quoted("C:\\App\\sub") + file_in_the_way},
      {"link in the way", archiver_io_error, "a link stands where a folder or file goes: C:\\App\\bin",
       in_the_install_folder + quoted("C:\\App\\bin") + is_a_link},
      {"package unreadable", archiver_io_error, "cannot read the archive", cannot_read_package},
      {"a reason the words do not know", archiver_io_error, "something new: x", other_io + detail("something new: x")},
      {"a known reason without its path", archiver_io_error, "cannot write the file",
       other_io + detail("cannot write the file")},
      {"damaged data", archiver_data_error, "LZMA match reaches before the data",
       damaged + detail("LZMA match reaches before the data")},
      {"failed check", archiver_crc_mismatch, "a file failed its CRC check", damaged + detail("a file failed its CRC check")},
      {"no archive", archiver_not_an_archive, "no 7z archive found", damaged + detail("no 7z archive found")},
      {"wrong password", archiver_wrong_password, "wrong password", wrong_password},
      {"unsupported method", archiver_unsupported_method, "unsupported compression method",
       unsupported + detail("unsupported compression method")},
      {"out of memory", archiver_out_of_memory, "out of memory", out_of_memory},
      {"bad command", archiver_bad_command, "no command text", internal + detail("no command text")},
      {"unknown code", 12345, "", internal},
  };
  for (const FailureCase& c : cases) EXPECT_EQ(archiver_failure_text(c.result, c.library_text), c.expected) << c.what;
}

// Walks every code from archiver_bad_command to archiver_out_of_memory, so those two constants
// bound the range tested; with empty library text, each code must still produce a message.
TEST(ArchiverFailureText, EveryFailureIsWordedWithoutEnglish) {
  for (std::int32_t result = archiver_bad_command; result <= archiver_out_of_memory; ++result) {
    const Text words = archiver_failure_text(result, "");
    ASSERT_FALSE(words.empty()) << result;
    // A first byte of 0x81 or above is a GBK lead byte rather than ASCII, so the message opens
    // with the product's own words.
    EXPECT_TRUE(static_cast<unsigned char>(words[0]) >= 0x81) << "result " << result << ": " << words;
  }
}

// Each %s slot takes the next value in order. Spare values are ignored, slots with no value stay
// as written, and an inserted %s is not filled again.
TEST(FillIn, ReplacesTheSlotsInOrder) {
  EXPECT_EQ(fill_in("a%sb%sc", {"1", "2"}), "a1b2c");
  EXPECT_EQ(fill_in("a%sb", {"1", "2"}), "a1b");
  EXPECT_EQ(fill_in("a%sb%s", {"%s"}), "a%sb%s");
  EXPECT_EQ(fill_in("none", {}), "none");
}

}  // namespace
