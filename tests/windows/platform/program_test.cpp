/*
 * Tests the helpers that act on the program as a whole: the running executable's name and
 * directory, making that directory current, a copy of the executable run from folders whose names
 * GBK can or cannot hold, exit routines, the message pump and sleeping. The copy tests start this
 * same executable again with a gtest filter that runs only ProgramPathsChild. They pass the report
 * file's path in an environment variable, and the child writes "directory|file name" into that
 * file. The exit tests are death tests, so the routine runs in a child process and leaves its mark
 * in a temp file that the parent reads afterwards.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/message_wait.h"
#include "platform/program.h"
#include "platform/win32/gbk_conversion.h"
#include "scratch_directory.h"
#include "support/stopwatch.h"

namespace program_test {

// Lowers only the bytes A to Z and leaves every other byte as it is, so paths compare without
// regard to letter case.
Text lower_ascii(Text text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

TEST(ProgramPaths, NameTheRunningExecutable) {
  EXPECT_EQ(lower_ascii(program_file_name()), lower_ascii(TEST_EXECUTABLE_NAME));
  const Text directory = program_directory();
  ASSERT_FALSE(directory.empty());
  // The directory has no trailing backslash, so a file name is joined to it with "\\".
  EXPECT_NE(directory.back(), '\\');
  EXPECT_EQ(lower_ascii(directory), lower_ascii(TEST_EXECUTABLE_DIRECTORY));
  EXPECT_TRUE(path_exists(directory + "\\" + program_file_name()));
}

TEST(ProgramPaths, EnteringTheProgramDirectoryMakesBareNamesFindIt) {
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));
  enter_program_directory();
  wchar_t current[MAX_PATH + 1] = {};
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH + 1, current), 0u);
  EXPECT_EQ(lower_ascii(wide_to_gbk(current)), lower_ascii(program_directory()));
  // The bare file name is looked up in the current directory, which is now the program directory.
  EXPECT_FALSE(read_whole_file(program_file_name()).empty());
}

// The copy in a Chinese folder reports where it runs through this file.
constexpr wchar_t location_report_variable[] = L"SETUP_TEST_LOCATION_REPORT";

TEST(ProgramPathsChild, ReportsItsLocation) {
  wchar_t report[MAX_PATH + 1] = {};
  // In a normal run the variable is not set, so this test skips and does nothing.
  if (GetEnvironmentVariableW(location_report_variable, report, MAX_PATH + 1) == 0)
    GTEST_SKIP() << "runs only as the copy that ProgramCopyTest starts";
  ASSERT_TRUE(write_whole_file(wide_to_gbk(report), to_bytes(program_directory() + "|" + program_file_name())));
}

class ProgramCopyTest : public ScratchDirectoryTest {
 protected:
  // Runs a copy of this executable at copy; its report "directory|file name".
  Text run_copy(const std::wstring& copy) {
    wchar_t own[MAX_PATH + 1] = {};
    EXPECT_GT(GetModuleFileNameW(nullptr, own, MAX_PATH + 1), 0u);
    // FALSE lets the copy overwrite an earlier one of the same name.
    EXPECT_TRUE(CopyFileW(own, copy.c_str(), FALSE));
    const Text report = in_root("report.txt");
    // The child inherits this variable, because CreateProcessW is given a null environment.
    EXPECT_TRUE(SetEnvironmentVariableW(location_report_variable, gbk_to_wide(report).c_str()));

    // The quoted path repeats as the first argument, and the filter runs only the child's
    // reporting test.
    std::wstring command = L"\"" + copy + L"\" --gtest_filter=ProgramPathsChild.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // The command buffer is passed as non-const data() because CreateProcessW may write into it.
    EXPECT_TRUE(CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    // If the child is still running after 60 s, its exit code reads as still active rather than 0,
    // so the check below fails.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Clears the variable so that no later child writes a report.
    SetEnvironmentVariableW(location_report_variable, nullptr);
    EXPECT_EQ(exit_code, 0u);
    return to_text(read_whole_file(report));
  }
};

TEST_F(ProgramCopyTest, ChineseFolderAndNameOfACopy) {
  const Text gbk_program_name = "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2.exe";  // 安装程序.exe
  // The child must report the scratch root as its directory and the GBK bytes of the Chinese name
  // as its file name.
  EXPECT_EQ(run_copy(wide_root() + L"\\安装程序.exe"), root_ + "|" + gbk_program_name);
}

// GBK has no ö: the copy names itself by the short form of its path, which names the
// same file, never by a spelling such as "Jorg" that names another.
TEST_F(ProgramCopyTest, AFolderAndNameOutsideGbkAreGivenInTheirShortForm) {
  const std::wstring folder = wide_root() + L"\\Jörg Downloads";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring copy = folder + L"\\Jörg 安装程序.exe";
  const Text report = run_copy(copy);
  const std::size_t bar = report.find('|');
  ASSERT_NE(bar, Text::npos) << report;
  // Joins the two halves of the report back into one full path.
  const Text path = report.substr(0, bar) + "\\" + report.substr(bar + 1);
  wchar_t long_form[MAX_PATH + 1] = {};
  // Expanding the short form must give back exactly the long path of the copy, compared without
  // letter case.
  ASSERT_GT(GetLongPathNameW(gbk_to_wide(path).c_str(), long_form, MAX_PATH + 1), 0u) << path;
  EXPECT_EQ(_wcsicmp(long_form, copy.c_str()), 0);
}

// The routine leaves a mark in a file, since it runs in the ending child process.
Text exit_mark_path() { return special_folder_path(special_folder_temp) + "exit-mark.txt"; }

// Each call appends one 'x', so the number of marks equals the number of times the routine ran.
void append_exit_mark() {
  Bytes marks = read_whole_file(exit_mark_path());
  marks.push_back('x');
  // Runs in the child that exits: a failed write shows as a missing mark afterwards.
  ignore_failure(write_whole_file(exit_mark_path(), marks));
}

TEST(ExitProgramDeathTest, RunsTheExitRoutineOnceAndEndsWithCode0) {
  // Empties the mark file in the parent before the child runs.
  ASSERT_TRUE(write_whole_file(exit_mark_path(), {}));
  EXPECT_EXIT(
      {
        register_exit_routine(append_exit_mark);
        exit_program();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(to_text(read_whole_file(exit_mark_path())), "x");
}

TEST(ExitProgramDeathTest, AnExitFromInsideTheRoutineDoesNotRunItAgain) {
  ASSERT_TRUE(write_whole_file(exit_mark_path(), {}));
  EXPECT_EXIT(
      {
        register_exit_routine([] {
          append_exit_mark();
          // An exit called from inside the routine must still leave only one mark.
          exit_program();
        });
        exit_program();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(to_text(read_whole_file(exit_mark_path())), "x");
}

TEST(ExitProgramDeathTest, EndsWithCode0WithoutARoutine) {
  EXPECT_EXIT(exit_program(), ::testing::ExitedWithCode(0), "");
}

int handled_messages = 0;

LRESULT CALLBACK counting_window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_APP) ++handled_messages;
  return DefWindowProcW(window, message, w, l);
}

TEST(ProcessEvents, HandlesEveryPendingMessageAndLeavesQuitForTheLoop) {
  handled_messages = 0;
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = counting_window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"ProcessEventsTestWindow";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  // HWND_MESSAGE makes a message-only window, so nothing is shown on screen.
  HWND window = CreateWindowW(L"ProcessEventsTestWindow", L"", 0, 0, 0, 10, 10, HWND_MESSAGE,
                              nullptr, window_class.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PostMessageW(window, WM_APP, 0, 0));
  process_events();
  EXPECT_EQ(handled_messages, 3);

  PostQuitMessage(5);
  process_events();
  MSG message{};
  // The quit message stays queued with its code of 5, left for the caller's own loop.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 5u);
  DestroyWindow(window);
  UnregisterClassW(L"ProcessEventsTestWindow", window_class.hInstance);
}

int slow_ticks = 0;

void CALLBACK slow_tick(HWND, UINT, UINT_PTR, DWORD) {
  ++slow_ticks;
  Sleep(60);  // longer than the timer's period, as a repaint of a loaded machine can be
}

TEST(ProcessEvents, ReturnsWhenATicksWorkOutlastsTheTimersPeriod) {
  slow_ticks = 0;
  // A thread timer with a callback and no window fires every 20 ms.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, slow_tick);
  ASSERT_NE(timer, 0u);
  // Waits past one period so a tick is already due before the first pump.
  Sleep(30);
  const Stopwatch stopwatch;
  // Each tick makes the next one due: a pump that handled all it finds would never return.
  for (int round = 0; round < 3; ++round) process_events();
  const double took = stopwatch.elapsed_ms();
  KillTimer(nullptr, timer);
  EXPECT_GE(slow_ticks, 1) << "the due tick was not handled";
  // Three calls with at most two ticks each gives a limit of 6.
  EXPECT_LE(slow_ticks, 3 * 2) << "more than a tick of each timer per call";
  EXPECT_LT(took, 2'000.0);
}

TEST(SleepMs, WaitsAtLeastTheTime) {
  const Stopwatch stopwatch;
  sleep_ms(50);
  // timer_rounding_ms allows for the system timer's coarse steps.
  EXPECT_GE(stopwatch.elapsed_ms(), 50.0 - timer_rounding_ms);
}

}  // namespace
