#pragma once
// Starting programs and watching the process list. Command lines, paths and folders are
// GBK texts; the Win32 layer converts them with code page 936 and calls the W functions.
#include <cstdint>
#include <vector>

#include "platform/bytes.h"

// The runtime's show modes; every other value shows the window normally.
constexpr int show_mode_hidden = 1;
constexpr int show_mode_normal = 2;

// A started process: its id, and its handle kept open so that the id cannot be given to
// another process while someone still watches it. The handle closes with the record.
class StartedProcess {
 public:
  StartedProcess() = default;
  StartedProcess(std::uint32_t id, std::intptr_t handle) : id_(id), handle_(handle) {}
  StartedProcess(StartedProcess&& other) noexcept;
  StartedProcess& operator=(StartedProcess&& other) noexcept;
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  ~StartedProcess();

  std::uint32_t id() const { return id_; }  // 0: nothing was started
  bool has_ended() const;                    // true also when nothing was started
  void wait_for_end() const;                 // blocks the thread; no messages are handled
  void wait_for_input_idle(std::uint32_t max_ms) const;

 private:
  void close();
  std::uint32_t id_ = 0;
  std::intptr_t handle_ = 0;
};

// CreateProcess with the program as application name and this command line, no
// inherited handles, the program's environment, the folder as current directory (the
// setup program's own when empty); hidden when asked. Id 0 when it fails.
[[nodiscard]] StartedProcess create_process(const Text& program, const Text& command_line, const Text& working_directory,
                              bool hide_window);

// The file that a command line's program part names (program_search.h): a full path
// as it is; a bare name as the first file of that name in the system folder, the
// Windows folder or a full folder of PATH; empty when none is found or the name is
// relative to the current folder. Never the setup program's folder or the current one.
Text find_command_program(const Text& program);

// CreateProcess with the program that find_command_program finds for the command line's
// program part as application name, and the command line unchanged; nothing is
// started when none is found. The current directory is inherited. Waits at most
// 1,000 ms for the new process to become idle for input.
[[nodiscard]] StartedProcess start_command_line(const Text& command_line, int show_mode);

// The window runtime's run_program: start_command_line, then with wait the return comes
// when the process has ended (no window messages are handled meanwhile). True when the
// process was created.
[[nodiscard]] bool run_program(const Text& command_line, bool wait, int show_mode);

// The ids of the processes now running, from one snapshot of the process list; empty
// when no snapshot can be taken.
std::vector<std::uint32_t> running_process_ids();

// ShellExecute: an empty verb is the file type's default action. True when it started.
[[nodiscard]] bool shell_execute(const Text& verb, const Text& file, const Text& parameters, const Text& directory,
                   int show_mode);

// The registry editor in the system folder of this build's view, else in the Windows
// folder: a full path, so no program of that name beside setup.exe or in the current
// directory is ever started in its place. Empty when the system names no folder.
Text registry_editor_path();
