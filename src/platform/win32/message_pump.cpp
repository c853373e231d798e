#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/program.h"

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
