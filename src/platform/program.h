#pragma once
// The running process: its command line, its own file and ending.
#include <functional>

#include "platform/text.h"

// The arguments without the program name, split as Windows does (quotes honoured),
// each converted to GBK.
TextArray command_line_arguments();

// The folder of the running executable, without a trailing backslash.
Text program_directory();

// The file name of the running executable, without its folder.
Text program_file_name();

// Makes the program's directory the current directory, as the window runtime does at start.
void enter_program_directory();

// Runs once when exit_program ends the process: releases the process-wide state.
void register_exit_routine(std::function<void()> routine);

// Runs the exit routine and ends the process with the exit code: 0 unless a failure set
// another. Does not return.
[[noreturn]] void exit_program();

// The code the process ends with from now on, wherever exit_program is reached.
void set_exit_code(int code);
int pending_exit_code();
