#pragma once
// What the calling thread does while a command runs on a worker thread: it waits for the
// worker's signal and keeps its own work going (on Windows: its window messages).
#include <chrono>

namespace archiver {

class CallerPump {
 public:
  virtual ~CallerPump() = default;
  // From the worker thread: ends a wait in progress, or the next one at once.
  virtual void wake() = 0;
  // On the calling thread: returns once woken, after at most max_wait, or as soon as work
  // of the caller's own arrives; that work is dispatched before it returns.
  virtual void wait(std::chrono::milliseconds max_wait) = 0;
  // On the calling thread: dispatches the caller's pending work without waiting. Work
  // that keeps coming (a window that repaints slower than its timer ticks) may be left in
  // part for the next call, so the callbacks between two calls are never starved.
  virtual void dispatch_pending() = 0;
};

}  // namespace archiver
