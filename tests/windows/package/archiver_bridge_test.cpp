/*
 * Runs the archiver bridge end to end against the embedded library. install_archiver_dll writes
 * the library to archiver_dll_path. run_archiver_command then extracts a package or a stored
 * archive into a target directory and returns whether the run succeeded. During the run it passes
 * each destination path and a percentage to an optional handler. The fixture builds packages from
 * this test program's own file and keeps a FreshState of PackageState, which holds the bridge's
 * call state. The tests cover nested targets, dropped folders, passwords, throwing handlers, a
 * stop mid-run, a refused nested run and a file with no archive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "package/archive_header.h"
#include "package/archiver_bridge.h"
#include "package/archiver_library.h"
#include "package/embedded_archiver_dll.h"
#include "package/package_state.h"
#include "package/package_texts.h"
#include "package/setup_mode.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/program.h"
#include "support/fresh_state.h"
#include "test_files.h"

namespace archiver_bridge_test {

// One handler call as received: a destination path, or empty for the closing report, and a
// percentage.
struct Report {
  Text name;
  std::int32_t percent;
};

class ArchiverBridge : public ScratchFolder {
 protected:
  // A package as the builder lays it out: an image, the mode field, the payload between its markers.
  Text make_package(const char* payload_path = PAYLOAD_ARCHIVE_PATH) {
    // The package is this program's file, a zero byte, the mode field holding vuq-1 between its
    // markers, then the payload wrapped in the two data markers. Each marker is followed by a 0x01
    // byte.
    const Bytes image = read_whole_file(program_directory() + "\\" + program_file_name());
    const Bytes payload = read_whole_file(payload_path);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void.
    EXPECT_FALSE(payload.empty());
    const Bytes zero{0}, one{1};
    const Bytes start = to_bytes(config_field_start_marker), end = to_bytes(config_field_end_marker);
    const Bytes word = to_bytes("vuq-1"), data_a = to_bytes("VUQ-mark=7zipdataA"),
                data_b = to_bytes("VUQ-mark=7zipdataB");
    // A GBK file name, so the bridge runs on a non-ASCII package path.
    const Text package = path(to_text(utf8_to_gbk("安装包.exe")));
    EXPECT_TRUE(write_whole_file(package, concat_bytes({&image, &zero, &start, &one, &word, &end, &one, &zero,
                                                        &data_a, &one, &payload, &data_b, &one})));
    return package;
  }

  FreshState<PackageState> package_state_;
};

TEST_F(ArchiverBridge, StartWritesTheEmbeddedLibraryToTheTempFolder) {
  // 0 is the success result. The written file must equal the embedded bytes, and the size floor
  // rules out an empty or stub library.
  EXPECT_EQ(install_archiver_dll(), 0);
  EXPECT_EQ(read_whole_file(archiver_dll_path()), embedded_archiver_dll_bytes());
  EXPECT_GT(embedded_archiver_dll_size(), 10000u);
}

TEST_F(ArchiverBridge, ExtractsThePayloadOfAPackageIntoANewDirectoryChain) {
  install_archiver_dll();
  const Text package = make_package();
  // Neither 产品 nor its sub levels exist yet, so the run has to create the whole chain.
  const Text target = path(to_text(utf8_to_gbk("产品")) + "\\sub\\dir");
  std::vector<Report> reports;
  const bool ok = run_archiver_command(package, target, false, "",
                                       [&](const Text& name, std::int32_t percent) {
                                         reports.push_back({name, percent});
                                       },
                                       "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(read_whole_file(target + "\\top.txt"), to_bytes("top\n"));
  EXPECT_EQ(read_whole_file(target + "\\bin\\app.exe"), to_bytes("main program\n"));
  EXPECT_EQ(read_whole_file(target + "\\" + to_text(utf8_to_gbk("文档\\说明.txt"))), to_bytes("read me\n"));

  // Three files plus a closing report with an empty name and 100 percent.
  ASSERT_GE(reports.size(), 4u);
  EXPECT_EQ(reports.back().name, "");
  EXPECT_EQ(reports.back().percent, 100);
  bool named_chinese_file = false;
  std::int32_t last_percent = 0;
  // Every report but the last names a full path under target and never lowers the percentage.
  for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
    EXPECT_FALSE(reports[i].name.empty());
    EXPECT_EQ(reports[i].name.rfind(target + "\\", 0), 0u) << "full destination path: " << reports[i].name;
    EXPECT_GE(reports[i].percent, last_percent) << "progress moves forward";
    last_percent = reports[i].percent;
    if (reports[i].name == target + "\\" + to_text(utf8_to_gbk("文档\\说明.txt"))) named_chinese_file = true;
  }
  EXPECT_TRUE(named_chinese_file) << "destination names are GBK";
}

TEST_F(ArchiverBridge, UnpacksAStoredConfigurationArchiveIntoItsWorkDirectory) {
  install_archiver_dll();
  const Bytes archive = read_whole_file(PAYLOAD_ARCHIVE_PATH);
  const Text work_dir = path("A1B2.tmp") + "\\";
  ASSERT_TRUE(create_directory(work_dir));
  const Text stored = work_dir + config_archive_file_name;
  // Stored without its first eight bytes; restore_archive_header puts them back before the
  // archiver opens it.
  ASSERT_TRUE(write_whole_file(stored, Bytes(archive.begin() + 8, archive.end())));
  restore_archive_header(stored);
  EXPECT_TRUE(run_archiver_command(stored, work_dir, false, "", nullptr, ""));
  EXPECT_EQ(read_whole_file(work_dir + "top.txt"), to_bytes("top\n"));
}

TEST_F(ArchiverBridge, WithoutPathsDropsFolders) {
  install_archiver_dll();
  const Text target = path("flat");
  // true drops folder names, so bin\app.exe lands as app.exe directly in target and no bin folder
  // is made.
  EXPECT_TRUE(run_archiver_command(make_package(), target, true, "", nullptr, ""));
  EXPECT_EQ(read_whole_file(target + "\\app.exe"), to_bytes("main program\n"));
  EXPECT_FALSE(directory_exists(target + "\\bin"));
}

TEST_F(ArchiverBridge, PasswordWithBlankAndQuoteReachesTheLibrary) {
  install_archiver_dll();
  const Text package = make_package(SECRET_PAYLOAD_ARCHIVE_PATH);
  // Both the blank and the double quote have to survive the command passed to the library.
  const Text password = to_text(utf8_to_gbk("密码 pass\"word"));
  const Text target = path("secret");
  EXPECT_TRUE(run_archiver_command(package, target, false, password, nullptr, ""));
  EXPECT_EQ(read_whole_file(target + "\\top.txt"), to_bytes("top\n"));
  EXPECT_EQ(read_whole_file(target + "\\" + to_text(utf8_to_gbk("文档\\说明.txt"))), to_bytes("read me\n"));

  // Only the whole password opens it: what an unescaped quote would have cut it to fails.
  const Text cut_target = path("cut");
  EXPECT_FALSE(run_archiver_command(package, cut_target, false, to_text(utf8_to_gbk("密码 pass")), nullptr, ""));
  EXPECT_FALSE(path_exists(cut_target + "\\top.txt"));
}

TEST_F(ArchiverBridge, HandlerThatThrowsNeitherStopsTheRunNorCrossesTheLibrary) {
  install_archiver_dll();
  const Text package = make_package();
  struct Case {
    const char* what;
    std::function<void()> fail;
  };
  // Three kinds of exception, one of them not derived from std::exception. Each case extracts into
  // its own target.
  const Case cases[] = {
      {"runtime_error", [] { throw std::runtime_error("progress display failed"); }},
      {"bad_alloc", [] { throw std::bad_alloc(); }},
      {"int", [] { throw 7; }},
  };
  for (const Case& c : cases) {
    const Text target = path(c.what);
    int calls = 0;
    const bool ok = run_archiver_command(package, target, false, "",
                                         [&](const Text&, std::int32_t) {
                                           ++calls;
                                           c.fail();
                                         },
                                         "");
    EXPECT_TRUE(ok) << c.what;
    // Every report still reaches the handler, at least four of them, although each call throws.
    EXPECT_GE(calls, 4) << c.what << ": every report still reaches the handler";
    EXPECT_EQ(read_whole_file(target + "\\bin\\app.exe"), to_bytes("main program\n")) << c.what;
    EXPECT_EQ(read_whole_file(target + "\\" + to_text(utf8_to_gbk("文档\\说明.txt"))), to_bytes("read me\n")) << c.what;
  }
}

// A stop asked from inside the run (as the close question does): the library stops at
// its next report, no file is left half-written, and every file written was reported.
TEST_F(ArchiverBridge, StopAskedDuringTheRunEndsItEarly) {
  install_archiver_dll();
  const Text package = make_package();
  const Text target = path("stopped");
  std::vector<Text> named;
  bool asked = false;
  const bool ok = run_archiver_command(package, target, false, "",
                                       [&](const Text& name, std::int32_t) {
                                         if (!name.empty()) named.push_back(name);
                                         // request_archiver_stop returns true only while a run is
                                         // in progress. It is asked once, from the first report.
                                         if (!asked) asked = request_archiver_stop();
                                       },
                                       "");
  EXPECT_TRUE(asked) << "a run was in progress";
  EXPECT_FALSE(ok);
  EXPECT_EQ(named.size(), 1u) << "the run went on after the stop";
  // A file that exists must have been reported; a missing file is allowed.
  for (const char* file : {"top.txt", "bin\\app.exe"}) {
    const Text written = target + "\\" + file;
    if (path_exists(written)) {
      EXPECT_NE(std::find(named.begin(), named.end(), written), named.end()) << file << " written but not reported";
    }
  }
  // After the run a stop request finds nothing running, and the call state's running flag is
  // false.
  EXPECT_FALSE(request_archiver_stop()) << "the run is over";
  EXPECT_FALSE(archiver_call_state().running);
}

// A run started while one is in progress (a click handled during the extraction) is
// refused at once and leaves the running one its handler.
TEST_F(ArchiverBridge, RunStartedDuringARunIsRefused) {
  install_archiver_dll();
  const Text package = make_package();
  const Text target = path("outer");
  int outer_reports = 0, inner_reports = 0;
  std::vector<bool> inner_results;
  EXPECT_TRUE(run_archiver_command(package, target, false, "",
                                   [&](const Text&, std::int32_t) {
                                     ++outer_reports;
                                     // Only the first outer report starts an inner run, so exactly
                                     // one inner result is recorded.
                                     if (inner_results.empty())
                                       inner_results.push_back(run_archiver_command(
                                           package, path("inner"), false, "",
                                           [&](const Text&, std::int32_t) { ++inner_reports; }, ""));
                                   },
                                   ""));
  ASSERT_EQ(inner_results.size(), 1u);
  // The inner run returns false at once: its handler is never called and its target is never
  // created. Meanwhile the outer run finishes and keeps calling its own handler.
  EXPECT_FALSE(inner_results[0]);
  EXPECT_EQ(inner_reports, 0);
  EXPECT_GE(outer_reports, 4) << "the outer run kept its handler";
  EXPECT_FALSE(path_exists(path("inner")));
  EXPECT_EQ(read_whole_file(target + "\\top.txt"), to_bytes("top\n"));
}

TEST_F(ArchiverBridge, FileWithoutArchiveFails) {
  install_archiver_dll();
  const Text not_an_archive = path("plain.exe");
  ASSERT_TRUE(write_whole_file(not_an_archive, to_bytes("MZ nothing here")));
  // A file with no archive in it makes the run return false.
  EXPECT_FALSE(run_archiver_command(not_an_archive, path("out"), false, "", nullptr, ""));
}

}  // namespace
