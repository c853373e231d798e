#pragma once
// Elapsed time on the performance counter. The tick count is no witness for short
// waits: under Wine it is refreshed in irregular steps and was seen 21 ms behind.
#include <windows.h>

class Stopwatch {
 public:
  Stopwatch() { QueryPerformanceCounter(&start_); }

  double elapsed_ms() const {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
  }

 private:
  LARGE_INTEGER start_{};
};

// A wait lasts at least its time on the clock the wait is timed by, which is not the
// performance counter: one millisecond is allowed between the two clocks.
constexpr double timer_rounding_ms = 1.0;
