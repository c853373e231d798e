#pragma once
// The calling convention of functions that Windows libraries export and call back:
// stdcall on x86, the one x64 convention on x86_64. Lets subsystem files name such
// function types without <windows.h>; it is the convention WINAPI stands for.
#if defined(_WIN32) && !defined(_WIN64)
#define LIBRARY_CALL __attribute__((stdcall))
#else
#define LIBRARY_CALL
#endif
