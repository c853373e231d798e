#pragma once
// Faults that the window runtime reports with its error box and then ends the program:
// programming errors such as an invalid access code, never conditions of the input.

// Reports "运行时错误 <number>" and ends the process with the internal-fault exit code.
// Does not return.
[[noreturn]] void fatal_runtime_error(int error_number);
