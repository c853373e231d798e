#include "platform/win32/com_apartment.h"

#include <windows.h>
#include <objbase.h>

bool enter_com_apartment() {
  thread_local const HRESULT entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // A thread already in the multithreaded apartment can still use the shell's objects.
  return SUCCEEDED(entered) || entered == RPC_E_CHANGED_MODE;
}
