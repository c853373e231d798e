// Packaged DLL calls on the real loader: the recording DLL is packaged, written to the
// plug-in folder, loaded and called, and its log says what it received.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/packaged_dll_calls.h"
#include "package/package_state.h"
#include "package/setup_state.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/shell_folders.h"
#include "platform/win32/gbk_conversion.h"
#include "recorded_calls.h"
#include "support/fresh_state.h"

namespace packaged_dll_calls_test {

const Text marker = "\xc4\xab\xc0\xf9" "DLL" "\xb7\xd6\xb8\xee\xb1\xea\xbc\xc7";  // 墨砾DLL分割标记
const Text comma = "\xa3\xac";                                                  // ，
const Text text_type = "\xce\xc4\xb1\xbe\xd0\xcd";                               // 文本型
const Text bytes_type = "\xd7\xd6\xbd\xda\xbc\xaf";                              // 字节集
const Text int_type = "\xd5\xfb\xca\xfd\xd0\xcd";                                // 整数型
const Text string_type = "\xd7\xd6\xb7\xfb\xb4\xae";                             // 字符串
const Text work_folder_name = "\xb9\xa4\xd7\xf7\xc4\xbf\xc2\xbc";                // 工作目录

// One parameter line: the fixed name p, then the type word and the value, separated by the
// full-width comma.
Text line(const Text& type, const Text& value) { return "p" + comma + type + comma + value; }

Text text_of(const Bytes& bytes) { return Text(bytes.begin(), bytes.end()); }

// Lower-cases byte by byte so module paths can be compared without regard to case.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Upper-case hex, two digits per byte, the same form as the recording DLL's memory dumps; the
// bytes 0A 1B give 0A1B.
std::string hex_of(const Text& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Module paths in the log are converted to GBK here so they can be compared with the Text paths
// this test builds.
Text gbk_of_utf8(const std::string& utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return wide_to_gbk(wide);
}

class PackagedDllCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recording DLL is read whole; an empty read stops the case, because every piece is built
    // from it.
    dll_ = text_of(read_whole_file(RECORDING_DLL_PATH));
    ASSERT_FALSE(dll_.empty()) << RECORDING_DLL_PATH;
    temp_ = special_folder_path(special_folder_temp);
    plugin_folder_ = temp_ + "vuq_dll";
    work_dir_ = temp_ + work_folder_name;
    // The work directory is removed and created again so each case starts without an earlier log
    // or package.
    ignore_failure(delete_directory(work_dir_));  // may be missing
    ASSERT_TRUE(create_directory(work_dir_));
    // The trailing backslash is added here, and package() writes VUQDLL.db and VUQDLL_s.ini inside
    // this directory.
    setup_state().work_dir = work_dir_ + "\\";
    log_ = gbk_to_wide(work_dir_ + "\\calls.log");
    // The recording DLL writes its log to the file this variable names; TearDown clears it.
    ASSERT_TRUE(SetEnvironmentVariableW(L"RECORDING_DLL_LOG", log_.c_str()));
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"RECORDING_DLL_LOG", nullptr);
    ignore_failure(delete_directory(work_dir_));  // may be missing
  }

  // Each image piece starts with a head text ending in DLLparam_end; the image bytes follow it.
  Text image_piece(const Text& image) const { return "builder's head DLLparam_end" + image; }
  Text dll_piece() const { return image_piece(dll_); }
  static Text settings_piece(const Text& function, const Text& parameters) {
    // Function name and parameter lines each sit between their opening and closing words, each
    // part ended by CRLF.
    return "DLLname" + function + "DLLname_end\r\nDLLparam" + parameters + "DLLparam_end\r\n";
  }

  void package(const Text& images, const Text& settings) {
    // Both files join their pieces with the marker; the cases pair the n-th image with the n-th
    // settings piece.
    ASSERT_TRUE(write_whole_file(work_dir_ + "\\VUQDLL.db", to_bytes(images)));
    ASSERT_TRUE(write_whole_file(work_dir_ + "\\VUQDLL_s.ini", to_bytes(settings)));
  }

  std::vector<RecordedEvent> events() const { return read_recorded_events(log_); }

  std::vector<RecordedEvent> calls() const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events()) {
      // Keeps only call events and drops the attach events the DLL logs when it is loaded.
      if (e.kind == "call") out.push_back(e);
    }
    return out;
  }

  // Each piece is written to a file of its own in the plug-in folder.
  void expect_in_plugin_folder(const std::string& module) const {
    const std::string folder = lower(plugin_folder_) + "\\";
    EXPECT_EQ(lower(gbk_of_utf8(module)).rfind(folder, 0), 0u) << module << " not in " << plugin_folder_;
    // Each written DLL file ends in .tmp.
    EXPECT_EQ(lower(module).substr(module.size() - 4), ".tmp") << module;
  }

  // Gives each case a fresh package state for as long as the fixture lives.
  FreshState<PackageState> package_;
  Text dll_;
  Text temp_;
  Text plugin_folder_;
  Text work_dir_;
  std::wstring log_;
};

TEST_F(PackagedDllCallsTest, TwoPiecesAreWrittenLoadedAndCalledInFileOrder) {
  package(dll_piece() + marker + dll_piece(),
          settings_piece("record_call", line(int_type, "1")) + marker +
              settings_piece("record_call_cdecl", line(int_type, "2")));
  run_startup_dll_calls(setup_state());

  const std::vector<RecordedEvent> log = events();
  // Each DLL logs an attach when loaded and a call when called, so two pieces give attach, call,
  // attach, call.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, "attach");
  EXPECT_EQ(log[1].function, "record_call");
  EXPECT_EQ(log[1].arguments.at(0).value, 1u);
  EXPECT_EQ(log[2].kind, "attach");
  EXPECT_EQ(log[3].function, "record_call_cdecl");
  EXPECT_EQ(log[3].arguments.at(0).value, 2u);

  const std::string first = log[1].module;
  const std::string second = log[3].module;
  EXPECT_EQ(log[0].module, first);
  EXPECT_EQ(log[2].module, second);
  expect_in_plugin_folder(first);
  expect_in_plugin_folder(second);
  // Compared without case: the second piece must not reuse the first piece's file name.
  EXPECT_NE(lower(first), lower(second)) << "the second DLL must get a new file name";
  // The first DLL is still loaded, so emptying the folder left its file in place.
  EXPECT_TRUE(path_exists(gbk_of_utf8(first)));
  EXPECT_TRUE(path_exists(gbk_of_utf8(second)));
}

TEST_F(PackagedDllCallsTest, EmptyParameterTextGivesFifteenZeros) {
  // An empty parameter block and no parameter block at all must give the same call.
  const Text layouts[] = {settings_piece("record_call", ""), "DLLnamerecord_callDLLname_end"};
  for (const Text& settings : layouts) {
    // The log is removed each round so the second layout's events are not counted with the
    // first's.
    DeleteFileW(log_.c_str());
    package(dll_piece(), settings);
    run_startup_dll_calls(setup_state());
    const auto recorded = calls();
    ASSERT_EQ(recorded.size(), 1u) << settings;
    // The callee always gets 15 arguments; any position without a line is zero.
    ASSERT_EQ(recorded[0].arguments.size(), 15u);
    for (const RecordedArgument& a : recorded[0].arguments) EXPECT_EQ(a.value, 0u) << settings;
  }
}

TEST_F(PackagedDllCallsTest, IntegerBytesAndTextLinesInThatOrder) {
  const Text text_value = "a b \xd6\xd0\xce\xc4 %InstallPath%";  // blanks, 中文 and a placeholder kept
  package(dll_piece(), settings_piece("record_call", line(int_type, "-5") + "\r\n" + line(bytes_type, "0A 1b FF") +
                                                         "\r\n" + line(text_type, text_value)));
  run_startup_dll_calls(setup_state());
  const auto recorded = calls();
  ASSERT_EQ(recorded.size(), 1u);
  const std::vector<RecordedArgument>& a = recorded[0].arguments;
  ASSERT_EQ(a.size(), 15u);
  // The integer arrives as a 32-bit value, so -5 reads back through the signed cast.
  EXPECT_EQ(static_cast<std::int32_t>(a[0].value), -5);
  // Byte values are read as hex in either case: 0A 1b FF gives the three bytes 0A 1B FF.
  EXPECT_EQ(a[1].memory.substr(0, 6), "0A1BFF");
  // Text arrives as a pointer to its bytes plus a terminating zero, unchanged: blanks, double-byte
  // text and the placeholder are not expanded.
  EXPECT_EQ(a[2].memory.substr(0, 2 * text_value.size() + 2), hex_of(text_value + '\0'));
  for (std::size_t k = 3; k < a.size(); ++k) EXPECT_EQ(a[k].value, 0u) << "argument " << k + 1;
}

TEST_F(PackagedDllCallsTest, UnknownTypeWordLeavesItsPositionZero) {
  package(dll_piece(), settings_piece("record_call", line(string_type, "3") + "\r\n" + line(int_type, "7")));
  run_startup_dll_calls(setup_state());
  const auto recorded = calls();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].arguments.at(0).value, 0u);
  EXPECT_EQ(recorded[0].arguments.at(1).value, 7u);
}

TEST_F(PackagedDllCallsTest, PiecesThatCannotBeCalledArePassedOver) {
  // A missing function, an image that is no DLL, an empty image, a DLL without its
  // settings piece: none is called, and the piece after each still is.
  package(dll_piece() + marker + image_piece("MZ but no DLL") + marker + image_piece("") + marker + dll_piece() +
              marker + dll_piece(),
          settings_piece("no_such_function", "") + marker + settings_piece("record_call", "") + marker +
              settings_piece("record_call", "") + marker + settings_piece("record_call", line(int_type, "9")));
  run_startup_dll_calls(setup_state());
  const std::vector<RecordedEvent> log = events();
  // Trace: piece 1 loads but its function is missing (attach). Pieces 2 and 3 never load. Piece 4
  // pairs with the fourth settings piece (attach, then a call with 9). Piece 5 has no settings
  // (attach).
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, "attach");  // loaded, its initialisation ran, nothing called
  EXPECT_EQ(log[1].kind, "attach");
  ASSERT_EQ(log[2].kind, "call");
  EXPECT_EQ(log[2].arguments.at(0).value, 9u);
  EXPECT_EQ(log[3].kind, "attach");  // the last piece has no settings: loaded, not called
}

TEST_F(PackagedDllCallsTest, CalleesOfOtherShapesLeaveTheStartUpRunning) {
  package(dll_piece() + marker + dll_piece(),
          settings_piece("record_call_without_arguments", line(int_type, "1")) + marker +
              settings_piece("record_call_twenty", line(int_type, "2")));
  // Callees that take no arguments or twenty still return into the start-up, which goes on to the
  // next piece.
  run_startup_dll_calls(setup_state());
  const auto recorded = calls();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].function, "record_call_without_arguments");
  EXPECT_EQ(recorded[1].function, "record_call_twenty");
  EXPECT_EQ(recorded[1].arguments.at(0).value, 2u);
}

TEST_F(PackagedDllCallsTest, PluginFolderIsEmptiedBeforeEachDllAndCreatedWithoutOne) {
  ignore_failure(create_directory(plugin_folder_));  // may stand from an earlier case
  const Text stale = plugin_folder_ + "\\stale.tmp";
  ASSERT_TRUE(write_whole_file(stale, to_bytes("old")));

  // Without VUQDLL.db the folder is only made sure of; its contents stay.
  run_startup_dll_calls(setup_state());
  EXPECT_TRUE(path_exists(stale));
  ignore_failure(delete_directory(plugin_folder_));  // may be missing
  // A missing folder is created even when there is nothing to load.
  run_startup_dll_calls(setup_state());
  EXPECT_TRUE(directory_exists(plugin_folder_));
  EXPECT_TRUE(events().empty());

  ASSERT_TRUE(write_whole_file(stale, to_bytes("old")));
  package(dll_piece(), settings_piece("record_call", ""));
  run_startup_dll_calls(setup_state());
  // With a DLL to write, the folder is emptied first, so the stale file is gone.
  EXPECT_FALSE(path_exists(stale));
  EXPECT_EQ(calls().size(), 1u);
}

}  // namespace
