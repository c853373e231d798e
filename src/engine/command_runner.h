#pragma once
// Starting the programs, batch files and documents of the command lists.
#include <cstdint>

#include "platform/bytes.h"
#include "platform/processes.h"

constexpr std::uint32_t default_poll_interval_ms = 500;
constexpr std::uint32_t executable_poll_interval_ms = 900;

// Splits the command and sends it down its road: without drive letter to run_program
// unchanged (its program is looked for in the system folder, the Windows folder and
// PATH only, never beside the setup program or in the current folder); a file that is not exactly ".exe" to the shell, alone and never waited
// for; an .exe to run_executable. Nothing is reported.
void run_command_line(const Text& command, bool wait_for_exit, bool hide_window);

// Starts the .exe in its own folder, or through the program the system registers for
// opening .exe files; quotes are dropped from program and arguments. True when started.
bool run_executable(const Text& program, const Text& arguments, bool wait_for_exit, bool hide_window);

// The program of the registered open command for files of that extension: the text
// inside the command's leading quotes, else the text before its first blank; "%1" when
// the command starts with "%1" in quotes; empty without registration.
Text get_open_command_program(const Text& extension);

// An empty working directory becomes the program's folder; one blank goes before the
// arguments.
StartedProcess start_process_in_own_dir(const Text& program, const Text& arguments, bool hide_window,
                                        const Text& working_directory);

// The program as application name, blank + arguments as command line; an empty working
// directory becomes the program text up to and including its last backslash.
StartedProcess start_process(const Text& program, const Text& arguments, const Text& working_directory,
                             bool hide_window);

// Polls the process list at the interval while window messages are handled; returns at
// once for a process that has ended or was never started. The record's open handle
// keeps the id from being reused while it is polled.
void wait_for_process_exit(const StartedProcess& process, std::uint32_t interval_ms = default_poll_interval_ms);

// Whether a process of that id is in the process list; false for 0.
bool is_process_running(std::uint32_t process_id);
