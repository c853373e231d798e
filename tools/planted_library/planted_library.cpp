// Proof of being loaded: on attach, writes "<its own full path>.loaded". It does
// nothing else, so a process that loads it goes on (or fails) on its own account.
#include <windows.h>

namespace {

constexpr DWORD path_capacity = 32768;
wchar_t marker_path[path_capacity + 8];

void write_marker(HMODULE self) {
  const DWORD length = GetModuleFileNameW(self, marker_path, path_capacity);
  if (length == 0 || length >= path_capacity) return;
  const wchar_t suffix[] = L".loaded";
  for (DWORD i = 0; i < sizeof(suffix) / sizeof(suffix[0]); ++i) marker_path[length + i] = suffix[i];
  HANDLE marker = CreateFileW(marker_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(marker, "loaded\r\n", 8, &written, nullptr);
  CloseHandle(marker);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) write_marker(self);
  return TRUE;
}
