#include <windows.h>

#include "platform/program.h"

void sleep_ms(std::uint32_t milliseconds) { Sleep(milliseconds); }

void process_events() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The quit request belongs to the main message loop: leave it for that loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
