#pragma once
// The two exported functions of 7-zip32.dll. Natively the same names exist without
// WINAPI, so the native driver and tests run the very same command-text code.
// On Windows, a window of the calling thread given as the owner (to SevenZip, or else to
// SevenZipSetOwnerWindowEx) keeps that thread's messages dispatched while SevenZip runs;
// the callback is called on the calling thread either way, before SevenZip returns.
#ifdef _WIN32
#include <windows.h>

#ifdef ARCHIVER_BUILDING_DLL
#define ARCHIVER_EXPORT __declspec(dllexport)
#else
#define ARCHIVER_EXPORT
#endif

typedef BOOL(WINAPI* ARCHIVERPROC)(HWND window, UINT message, UINT state, LPVOID record);

extern "C" {
ARCHIVER_EXPORT int WINAPI SevenZip(HWND window, LPCSTR command, LPSTR output, DWORD output_size);
ARCHIVER_EXPORT BOOL WINAPI SevenZipSetOwnerWindowEx(HWND window, ARCHIVERPROC callback);
}
#else
typedef int (*ARCHIVERPROC)(void* window, unsigned message, unsigned state, void* record);

extern "C" {
int SevenZip(void* window, const char* command, char* output, unsigned long output_size);
int SevenZipSetOwnerWindowEx(void* window, ARCHIVERPROC callback);
}
#endif
