/*
 * Checks that wait_pumping_messages dispatches messages posted before the wait and still waits its
 * full time, given in milliseconds or as an amount with a unit.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/message_wait.h"
#include "support/stopwatch.h"

namespace message_wait_test {

constexpr UINT probe_message = WM_APP + 7;
// Global because the window procedure has no other place to report to; the test resets it before
// posting.
int probes_handled = 0;

LRESULT CALLBACK probe_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == probe_message) {
    ++probes_handled;
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST(WaitPumpingMessages, HandlesMessagesWhileItWaits) {
  probes_handled = 0;
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = probe_window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"wait_probe";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  // HWND_MESSAGE makes a message-only window, which is enough to receive the posted probe.
  HWND window = CreateWindowExW(0, L"wait_probe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                window_class.hInstance, nullptr);
  ASSERT_NE(window, nullptr);

  PostMessageW(window, probe_message, 0, 0);
  const Stopwatch stopwatch;
  EXPECT_TRUE(wait_pumping_messages(300));
  // The lower bound is relaxed by timer_rounding_ms for the clock's granularity.
  EXPECT_GE(stopwatch.elapsed_ms(), 300.0 - timer_rounding_ms) << "the wait lasts its time";
  EXPECT_EQ(probes_handled, 1);
  DestroyWindow(window);
  UnregisterClassW(L"wait_probe", window_class.hInstance);
}

TEST(WaitPumpingMessages, UnitsScaleTheAmount) {
  const Stopwatch stopwatch;
  EXPECT_TRUE(wait_pumping_messages(0.2, 1));  // 0.2 s
  EXPECT_GE(stopwatch.elapsed_ms(), 200.0 - timer_rounding_ms);
}

}  // namespace
