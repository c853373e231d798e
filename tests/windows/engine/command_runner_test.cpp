// Each road of the command runner starting real processes under the real shell.
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/command_runner.h"
#include "engine_test_support.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "stopwatch.h"
#include "test_files.h"

namespace command_runner_test {

// Turns the UTF-8 literals in this file into the GBK Text the runner works in.
Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

class CommandRunnerTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // A blank and non-ASCII characters in the folder name make quoting and code-page conversion
    // matter.
    program_dir = path(g("带 空格"));
    ASSERT_TRUE(create_directory(program_dir));
    program = program_dir + "\\probe.exe";
    ASSERT_TRUE(write_whole_file(program, read_whole_file(probe_program_path())));
    report = path("report.txt");
    set_probe_output(report);
    // A known current folder, so an inherited directory can be told apart from the program's own
    // folder.
    SetCurrentDirectoryW(L"C:\\");
  }
  void TearDown() override {
    set_probe_output("");
    ScratchFolder::TearDown();
  }

  Text program_dir;
  Text program;
  Text report;
};

TEST_F(CommandRunnerTest, InternalFormStartsTheExeInItsFolderWithoutQuotes) {
  // Only the folder is quoted, yet the program is still found. By the time the program sees its
  // arguments, the quotes around b c are gone.
  run_command_line("\"" + program_dir + "\"\\probe.exe -a \"b c\" " + g("参数"), true, false);
  const auto runs = read_probe_runs(report, 1, 0);  // waited for: the report is there at once
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].command_line, "   -a b c " + g("参数"));  // three blanks before the arguments
  EXPECT_EQ(runs[0].directory, program_dir);
}

TEST_F(CommandRunnerTest, DriveLetterExeWithOrWithoutQuotes) {
  const Text plain_dir = path("plain");
  ASSERT_TRUE(create_directory(plain_dir));
  ASSERT_TRUE(write_whole_file(plain_dir + "\\p.exe", read_whole_file(probe_program_path())));
  run_command_line(plain_dir + "\\p.exe x y", true, true);
  run_command_line("\"" + plain_dir + "\\p.exe\" z", true, false);
  // A quoted program without arguments still gets the three blanks, with nothing after them.
  run_command_line("\"" + program + "\"", true, false);
  const auto runs = read_probe_runs(report, 3, 0);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].command_line, "   x y");
  EXPECT_EQ(runs[0].directory, plain_dir);
  EXPECT_EQ(runs[1].command_line, "   z");
  EXPECT_EQ(runs[2].command_line, "   ");
  EXPECT_EQ(runs[2].directory, program_dir);
}

// PATH with one more folder for the test, and put back.
class ExtraPathFolder {
 public:
  // Saves PATH, up to the 32767-character limit of an environment variable, and appends the folder
  // after a semicolon. The destructor puts the saved text back.
  explicit ExtraPathFolder(const Text& folder) {
    wchar_t old[32767] = {};
    const DWORD length = GetEnvironmentVariableW(L"PATH", old, 32767);
    old_.assign(old, length);
    SetEnvironmentVariableW(L"PATH", (old_ + L";" + to_wide(folder)).c_str());
  }
  ~ExtraPathFolder() { SetEnvironmentVariableW(L"PATH", old_.c_str()); }
  ExtraPathFolder(const ExtraPathFolder&) = delete;
  ExtraPathFolder& operator=(const ExtraPathFolder&) = delete;

 private:
  std::wstring old_;
};

Text own_folder() {
  const Text probe = probe_program_path();  // built beside the test executable
  // Everything before the last backslash of the probe's path.
  return probe.substr(0, probe.rfind('\\'));
}

TEST_F(CommandRunnerTest, WithoutDriveLetterOnlySystemFoldersAndPathAreSearched) {
  // Beside the running program (a download folder for setup.exe): never.
  run_command_line("command_probe.exe \"q r\" s", true, false);
  // Nor in the current folder.
  SetCurrentDirectoryW(to_wide(program_dir).c_str());
  run_command_line("probe.exe \"q r\" s", true, false);
  run_command_line(".\\probe.exe", true, false);
  SetCurrentDirectoryW(L"C:\\");
  // An empty result means none of the three attempts wrote a report.
  EXPECT_TRUE(read_probe_runs(report, 1, 0).empty()) << "a program beside setup.exe or in the current folder ran";

  // A folder of PATH is searched; the command line reaches the program unchanged.
  const ExtraPathFolder path_folder(program_dir);
  // This copy of the probe can be found only through the folder added to PATH.
  run_command_line("probe \"q r\" s", true, false);
  const auto runs = read_probe_runs(report, 1, 0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].command_line, "probe \"q r\" s");
  EXPECT_EQ(runs[0].directory, "C:\\");  // inherited
}

TEST_F(CommandRunnerTest, APlantedCmdBesideTheProgramOrInTheCurrentFolderIsNotRun) {
  const Bytes probe = read_whole_file(probe_program_path());
  // Two copies of the probe named cmd.exe: one beside the test program and one in the folder that
  // is made current next.
  const Text beside = own_folder() + "\\cmd.exe";
  const Text current = program_dir + "\\cmd.exe";
  ASSERT_TRUE(write_whole_file(beside, probe));
  ASSERT_TRUE(write_whole_file(current, probe));
  SetCurrentDirectoryW(to_wide(program_dir).c_str());
  const Text marker = path("marker.txt");
  // The marker can only appear if a real command interpreter ran the echo with its redirection.
  run_command_line("cmd.exe /c echo done> \"" + marker + "\"", true, true);
  SetCurrentDirectoryW(L"C:\\");
  // Only the copy beside the test program is deleted here. The other one lies inside program_dir.
  DeleteFileW(to_wide(beside).c_str());
  EXPECT_TRUE(read_probe_runs(report, 1, 0).empty()) << "the planted cmd.exe ran";
  EXPECT_TRUE(wait_for_file(marker, 5'000)) << "the system's cmd.exe did not run";
}

TEST_F(CommandRunnerTest, BatchFileOpensThroughTheShellInItsFolderWithoutArguments) {
  // The batch's own output is in the console's code page: the folder's tail is ASCII.
  const Text batch_dir = path("batch dir");
  ASSERT_TRUE(create_directory(batch_dir));
  const Text batch = batch_dir + "\\run.bat";
  const Text out = batch_dir + "\\out.txt";
  // The batch writes its first argument in brackets, then its current folder.
  ASSERT_TRUE(write_whole_file(batch, to_bytes("@echo off\r\necho [%1]> out.txt\r\ncd >> out.txt\r\n")));
  run_command_line("\"" + batch + "\" arg", true, true);
  ASSERT_TRUE(wait_for_file(out)) << "the batch file did not run";
  // The folder's line is the batch's last.
  const Text text = wait_for_file_text(out, "\\batch dir\r\n");
  // "[]" means %1 was empty.
  EXPECT_EQ(text.substr(0, 4), "[]\r\n") << "arguments reached the batch file";
  EXPECT_NE(text.find("\\batch dir\r\n"), Text::npos) << text;
}

TEST_F(CommandRunnerTest, CapitalExeGoesThroughTheShellWithoutItsArguments) {
  const Text capital = program_dir + "\\P.EXE";
  ASSERT_TRUE(write_whole_file(capital, read_whole_file(probe_program_path())));
  // An upper-case .EXE goes through the shell, so the argument "dropped" must not reach the
  // program.
  run_command_line("\"" + capital + "\" dropped", true, false);
  const auto runs = read_probe_runs(report, 1);
  ASSERT_EQ(runs.size(), 1u) << "the shell did not start the program";
  EXPECT_EQ(runs[0].command_line.find("dropped"), Text::npos) << runs[0].command_line;
  EXPECT_EQ(runs[0].directory, program_dir);
}

TEST_F(CommandRunnerTest, EmptyOrMissingCommandsStartNothing) {
  // Wine registers no class for .exe; Windows registers "%1": both start the file itself.
  const Text opener = get_open_command_program("exe");
  EXPECT_TRUE(opener.empty() || opener == "%1") << opener;
  run_command_line("", true, false);
  run_command_line(program_dir + "\\missing.exe", true, false);
  EXPECT_FALSE(run_executable(program_dir + "\\missing.exe", "", true, false));
  // Gives any wrongly started process time to write before the report is checked.
  Sleep(200);
  EXPECT_FALSE(path_exists(report));
}

int timer_ticks = 0;
// Counted only when the waiting thread dispatches the timer's message.
void CALLBACK count_tick(HWND, UINT, UINT_PTR, DWORD) { ++timer_ticks; }

TEST_F(CommandRunnerTest, WaitHandlesMessagesAndEndsSoonAfterTheProgram) {
  set_probe_output(report, 1'500);
  timer_ticks = 0;
  // A thread timer with no window, firing every 50 ms.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, count_tick);
  const Stopwatch clock;
  EXPECT_TRUE(run_executable("\"" + program + "\"", "w", true, false));
  const double waited = clock.elapsed_ms();
  KillTimer(nullptr, timer);
  EXPECT_EQ(read_probe_runs(report, 1, 0).size(), 1u) << "returned before the program ended";
  // The wait must last at least the 1500 ms given to set_probe_output, less timer_rounding_ms.
  EXPECT_GE(waited + timer_rounding_ms, 1'500.0);
  // Over 1.5 s a 50 ms timer can tick about 30 times, so more than 5 ticks shows that the wait
  // pumped messages.
  EXPECT_GT(timer_ticks, 5) << "no window messages were handled during the wait";
}

TEST_F(CommandRunnerTest, ProcessList) {
  // Id 0 never counts as a running process.
  EXPECT_FALSE(is_process_running(0));
  EXPECT_TRUE(is_process_running(GetCurrentProcessId()));
  set_probe_output(report, 0);
  StartedProcess process = start_process(program, "", "", true);
  ASSERT_NE(process.id(), 0u);
  const std::uint32_t id = process.id();
  // Waits for the probe to end, with 100 as the bound.
  wait_for_process_exit(process, 100);
  EXPECT_TRUE(process.has_ended());
  process = StartedProcess();  // closes the handle: the id may now go
  EXPECT_FALSE(is_process_running(id));
  // A program that does not exist yields id 0.
  EXPECT_EQ(start_process(path("none.exe"), "", "", false).id(), 0u);
}

// Changes HKCR\.exe for its test and puts it back.
class ExeRegistration {
 public:
  explicit ExeRegistration(const std::wstring& command) {
    wchar_t old[256] = {};
    LONG size = sizeof old;
    // The default value of HKCR\.exe is read, with its size given in bytes. had_old_ records
    // whether there was a value to restore.
    had_old_ = RegQueryValueW(HKEY_CLASSES_ROOT, L".exe", old, &size) == ERROR_SUCCESS;
    old_ = old;
    set(L".exe", L"LanzhouProbeExe");
    set(L"LanzhouProbeExe\\Shell\\Open\\Command", command);
  }
  ~ExeRegistration() {
    // Puts the old default value back, or removes the .exe key if it had none. The test's class
    // key is removed in either case.
    if (had_old_) {
      set(L".exe", old_);
    } else {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, L".exe");
    }
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"LanzhouProbeExe");
  }

 private:
  static void set(const wchar_t* key, const std::wstring& value) {
    // Sets the default value of the key, creating the key if needed.
    RegSetValueW(HKEY_CLASSES_ROOT, key, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() * sizeof(wchar_t)));
  }
  bool had_old_ = false;
  std::wstring old_;
};

TEST_F(CommandRunnerTest, RegisteredOpenerGetsTheExeAsItsFirstArgument) {
  const Text target = path("target.exe");
  // Not an executable. Only the opener runs, with this path as its argument.
  ASSERT_TRUE(write_whole_file(target, to_bytes("not run")));
  {
    // The opener is the probe, given the file as a quoted first argument followed by the remaining
    // arguments.
    const ExeRegistration registration(L"\"" + to_wide(program) + L"\" \"%1\" %*");
    EXPECT_EQ(get_open_command_program("exe"), program);
    EXPECT_TRUE(run_executable(target, "a \"b\"", true, true));
  }
  // The registration is already undone by the time the report is read.
  const auto runs = read_probe_runs(report, 1, 0);
  ASSERT_EQ(runs.size(), 1u);
  // The probe sees two blanks, then the target in quotes, then a and b with the quotes around b
  // gone. It runs in its own folder, not the target's.
  EXPECT_EQ(runs[0].command_line, "  \"" + target + "\" a b");
  EXPECT_EQ(runs[0].directory, program_dir);
}

TEST_F(CommandRunnerTest, OpenCommandForms) {
  struct Case {
    const wchar_t* command;
    const char* program;
  };
  // Each case pairs an open command with the program expected back. A quoted path comes back
  // without quotes, an unquoted one ends at the first blank, and a path with no blank or no
  // closing quote gives nothing.
  const Case cases[] = {
      {L"\"C:\\Tools\\open.exe\" \"%1\"", "C:\\Tools\\open.exe"},
      {L"\"%1\" %*", "%1"},
      {L"C:\\Tools\\open.exe %1", "C:\\Tools\\open.exe"},
      {L"C:\\Tools\\open.exe", ""},  // unquoted and without blank
      {L"\"C:\\Tools\\open.exe", ""},  // no closing quote
  };
  for (const Case& c : cases) {
    const ExeRegistration registration(c.command);
    EXPECT_EQ(get_open_command_program("exe"), c.program) << c.program;
  }
  // An extension with no registration gives an empty program.
  EXPECT_EQ(get_open_command_program("lanzhou-unregistered"), "");
}

}  // namespace
