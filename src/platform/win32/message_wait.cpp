#include "platform/message_wait.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

void sleep_ms(std::uint32_t milliseconds) { Sleep(milliseconds); }

void process_events() {
  // Timer and paint messages are made anew whenever the queue is empty: each timer ticks
  // and each window paints once per call. Otherwise a tick whose work outlasts its
  // timer's period (a repaint on a loaded machine) would keep the call from returning,
  // and a loop that handles events between its steps would never take the next one.
  std::vector<std::pair<HWND, WPARAM>> ticked;
  std::vector<HWND> painted;
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The quit request belongs to the main message loop: leave it for that loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (message.message == WM_TIMER) {
      const std::pair<HWND, WPARAM> timer{message.hwnd, message.wParam};
      // This tick is dropped; the timer's next one comes after its period.
      if (std::find(ticked.begin(), ticked.end(), timer) != ticked.end()) return;
      ticked.push_back(timer);
    } else if (message.message == WM_PAINT) {
      // Not taken from the queue: the window stays due for painting at the next call.
      if (std::find(painted.begin(), painted.end(), message.hwnd) != painted.end()) return;
      painted.push_back(message.hwnd);
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
