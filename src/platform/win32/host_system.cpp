#include "platform/host_system.h"

#include <windows.h>

bool running_under_wine() {
  // ntdll is mapped into every process before any program code runs.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
