/*
 * Starts and watches programs, taking GBK text and passing it to the wide Windows calls.
 * create_process and start_command_line both fill a STARTUPINFOW and go through create, which
 * returns a StartedProcess that owns the process handle. start_command_line first finds the
 * program file itself through find_command_program, so CreateProcessW is handed an exact file.
 * Moves pass the handle on and leave zero behind. A StartedProcess with a zero handle counts as
 * ended, and its waits return at once.
 */
#include "platform/processes.h"

#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <string>
#include <utility>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/program_search.h"
#include "platform/shell_folders.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

namespace {

// Longest time start_command_line lets a new program take to become ready for input;
// WaitForInputIdle gives up on its own once this passes.
constexpr DWORD input_idle_wait_ms = 1'000;
const Text registry_editor_name = "regedit.exe";
const Text path_variable_name = "PATH";

int show_command(int show_mode) { return show_mode == show_mode_hidden ? SW_HIDE : SW_SHOWNORMAL; }

// CreateProcessW may write into its command line, so it gets a buffer of its own.
StartedProcess create(const wchar_t* application, const Text& command_line, const wchar_t* directory,
                      const STARTUPINFOW& startup) {
  // The zero pushed here lies inside the string, so the buffer CreateProcessW may edit is
  // terminated by its own contents.
  std::wstring line = gbk_to_wide(command_line);
  line.push_back(L'\0');
  // Copied because CreateProcessW takes a non-const pointer to it.
  STARTUPINFOW info = startup;
  PROCESS_INFORMATION process{};
  // Handles are not inherited; on failure the result is an empty StartedProcess, which run_program
  // recognises by its zero id.
  if (!CreateProcessW(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, directory, &info, &process))
    return {};
  // Only the process handle is kept; the primary thread's handle is closed when this returns.
  const UniqueHandle thread(process.hThread);
  return StartedProcess(process.dwProcessId, reinterpret_cast<std::intptr_t>(process.hProcess));
}

Text windows_directory() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  // Zero means failure, and a result above MAX_PATH is the size the directory would need, so it
  // did not fit.
  if (length == 0 || length > MAX_PATH) return {};
  // The trailing backslash lets callers append a file name directly.
  return wide_to_gbk(std::wstring(buffer, length)) + "\\";
}

}  // namespace

// Leaves the source with zero id and handle, so its destructor closes nothing.
StartedProcess::StartedProcess(StartedProcess&& other) noexcept
    : id_(std::exchange(other.id_, 0)), handle_(std::exchange(other.handle_, 0)) {}

StartedProcess& StartedProcess::operator=(StartedProcess&& other) noexcept {
  if (this != &other) {
    // The handle held so far is closed before the other's is taken.
    close();
    id_ = std::exchange(other.id_, 0);
    handle_ = std::exchange(other.handle_, 0);
  }
  return *this;
}

StartedProcess::~StartedProcess() { close(); }

void StartedProcess::close() {
  if (handle_ != 0) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = 0;
}

bool StartedProcess::has_ended() const {
  if (handle_ == 0) return true;
  // A zero timeout only polls; any result other than WAIT_TIMEOUT counts as ended, a failed wait
  // included.
  return WaitForSingleObject(reinterpret_cast<HANDLE>(handle_), 0) != WAIT_TIMEOUT;
}

void StartedProcess::wait_for_end() const {
  if (handle_ != 0) WaitForSingleObject(reinterpret_cast<HANDLE>(handle_), INFINITE);
}

void StartedProcess::wait_for_input_idle(std::uint32_t max_ms) const {
  if (handle_ != 0) WaitForInputIdle(reinterpret_cast<HANDLE>(handle_), max_ms);
}

StartedProcess create_process(const Text& program, const Text& command_line, const Text& working_directory,
                              bool hide_window) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (hide_window) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  const std::wstring application = gbk_to_wide(program);
  if (application.empty()) return {};
  const std::wstring directory = gbk_to_wide(working_directory);
  // An empty directory becomes nullptr, so the child starts in this process's current directory.
  return create(application.c_str(), command_line, directory.empty() ? nullptr : directory.c_str(), startup);
}

Text find_command_program(const Text& program) {
  // A full path is returned without checking that it exists; only a bare name is looked for on
  // disk.
  if (is_full_program_path(program)) return program;
  const Text name = program_search_name(program);
  if (name.empty()) return {};
  // Folders are tried in the order program_search_folders gives; the first entry that exists and
  // is not a directory wins, and with no match the result is empty.
  for (const Text& folder : program_search_folders(special_folder_path(special_folder_system), windows_directory(),
                                                   environment_variable(path_variable_name))) {
    const Text candidate = folder + "\\" + name;
    const DWORD attributes = GetFileAttributesW(gbk_to_wide(candidate).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
  }
  return {};
}

StartedProcess start_command_line(const Text& command_line, int show_mode) {
  const std::wstring application = gbk_to_wide(find_command_program(command_line_program(command_line)));
  if (application.empty()) return {};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show_command(show_mode));
  StartedProcess process = create(application.c_str(), command_line, nullptr, startup);
  // After a failed start the process is empty and this wait does nothing.
  process.wait_for_input_idle(input_idle_wait_ms);
  return process;
}

bool run_program(const Text& command_line, bool wait, int show_mode) {
  StartedProcess process = start_command_line(command_line, show_mode);
  // Success means a nonzero id; with wait false the handle is closed on return and the program
  // keeps running.
  if (process.id() == 0) return false;
  if (wait) process.wait_for_end();
  return true;
}

std::vector<std::uint32_t> running_process_ids() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return {};
  std::vector<std::uint32_t> ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // dwSize must be set before Process32FirstW; each entry adds its id until the enumeration
  // reports no more.
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
    ids.push_back(entry.th32ProcessID);
  return ids;
}

bool shell_execute(const Text& verb, const Text& file, const Text& parameters, const Text& directory,
                   int show_mode) {
  const std::wstring wide_verb = gbk_to_wide(verb);
  const std::wstring wide_file = gbk_to_wide(file);
  const std::wstring wide_parameters = gbk_to_wide(parameters);
  const std::wstring wide_directory = gbk_to_wide(directory);
  // Empty verb, parameters and directory become nullptr, so ShellExecuteW uses the default verb
  // and the current directory.
  if (wide_file.empty()) return false;
  const HINSTANCE result = ShellExecuteW(nullptr, wide_verb.empty() ? nullptr : wide_verb.c_str(), wide_file.c_str(),
                                         wide_parameters.empty() ? nullptr : wide_parameters.c_str(),
                                         wide_directory.empty() ? nullptr : wide_directory.c_str(),
                                         show_command(show_mode));
  // Values above 32 mean success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

Text registry_editor_path() {
  const Text system_folder = special_folder_path(special_folder_system);
  if (!system_folder.empty() && path_exists(system_folder + registry_editor_name))
    return system_folder + registry_editor_name;
  // The Windows directory is the fallback and is not checked for the file; empty when neither
  // folder is known.
  const Text windows_folder = windows_directory();
  return windows_folder.empty() ? Text() : windows_folder + registry_editor_name;
}
