// file_holder FILE MARKER SECONDS
// Opens FILE for reading, shared for reading only (so nobody can delete or change it),
// creates MARKER once it holds it, and keeps it open for SECONDS or until it is ended.
// Exit code 0 after the time, 1 when the file cannot be opened, 2 for a usage error.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const DWORD seconds = static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10));
  const HANDLE held = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  const HANDLE marker = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  Sleep(seconds * 1000);
  CloseHandle(held);
  return 0;
}
