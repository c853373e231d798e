#include <windows.h>

#include <algorithm>
#include <cmath>

#include "platform/message_wait.h"
#include "platform/program.h"
#include "platform/win32/unique_handle.h"

namespace {

double unit_factor(std::optional<int> unit) {
  switch (unit.value_or(0)) {
    case 1: return 1'000.0;
    case 2: return 60'000.0;
    case 3: return 3'600'000.0;
    default: return 1.0;
  }
}

// Without a waitable timer, poll the clock so the wait still ends.
void wait_by_polling(double milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::max(0.0, milliseconds));
  while (GetTickCount64() < end) {
    process_events();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT & ~QS_RAWINPUT);
  }
}

}  // namespace

bool wait_pumping_messages(double amount, std::optional<int> unit) {
  const double milliseconds = amount * unit_factor(unit);
  // Relative due time in 100 ns units.
  LARGE_INTEGER due{};
  due.QuadPart = static_cast<LONGLONG>(std::trunc(milliseconds * -10'000.0));
  const UniqueHandle timer(CreateWaitableTimerA(nullptr, FALSE, nullptr));
  if (!timer || !SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) {
    wait_by_polling(milliseconds);
    return true;
  }
  HANDLE waited = timer.get();
  for (;;) {
    const DWORD result = MsgWaitForMultipleObjects(1, &waited, FALSE, INFINITE, QS_ALLINPUT & ~QS_RAWINPUT);
    if (result == WAIT_OBJECT_0 || result == WAIT_FAILED) break;
    process_events();
  }
  return true;
}
