#include "command/message_pump_win32.h"

namespace archiver {
namespace {

// A window whose painting takes longer than its timer's period always has a message
// pending: one round of dispatching stops after about this long.
constexpr ULONGLONG dispatch_budget_ms = 25;

}  // namespace

bool is_window_of_this_thread(HWND window) {
  return window && IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

MessagePump::MessagePump() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

MessagePump::~MessagePump() {
  if (event_) CloseHandle(event_);
  if (quit_seen_) PostQuitMessage(static_cast<int>(quit_code_));
}

void MessagePump::wake() { SetEvent(event_); }

void MessagePump::wait(std::chrono::milliseconds max_wait) {
  const DWORD timeout = static_cast<DWORD>(max_wait.count());
  // After a quit request the messages are the caller's loop's again: only the worker is awaited.
  if (quit_seen_) {
    WaitForSingleObject(event_, timeout);
    return;
  }
  MsgWaitForMultipleObjects(1, &event_, FALSE, timeout, QS_ALLINPUT);
  dispatch_pending();
}

void MessagePump::dispatch_pending() {
  const ULONGLONG started = GetTickCount64();
  MSG message{};
  while (!quit_seen_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit_seen_ = true;
      quit_code_ = message.wParam;
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (GetTickCount64() - started >= dispatch_budget_ms) return;
  }
}

}  // namespace archiver
