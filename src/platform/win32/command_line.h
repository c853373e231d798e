#pragma once
// The splitting behind command_line_arguments, open to any command line so its
// cases can be checked without starting a process.
#include <string>

#include "platform/text.h"

// The arguments of a full command line (program name first, as GetCommandLineW gives
// it) split by CommandLineToArgvW's rules, without the program name, each as GBK.
TextArray arguments_of_command_line(const std::wstring& command_line);
