#include "command/progress_relay.h"

#include <algorithm>

namespace archiver {

// The caller looks at the queue on its own at least every wait; the worker wakes it
// early only for a good part of the queue, since every wake costs a system call.
ProgressRelay::ProgressRelay(CallerPump& pump, InfoRecordMaker& records, std::size_t capacity)
    : pump_(pump), records_(records), capacity_(std::max<std::size_t>(1, capacity)),
      wake_at_(std::max<std::size_t>(1, capacity_ / 4)) {}

bool ProgressRelay::on_progress(const ProgressReport& report) {
  // Made outside the lock: the names' conversion is the worker's work, not the caller's.
  const ExtractingInfo record = records_.progress(report);
  std::unique_lock lock(mutex_);
  if (cancelled_) return false;
  if (queue_.size() >= capacity_) {
    if (!woken_) {
      woken_ = true;
      pump_.wake();
    }
    room_.wait(lock, [this] { return cancelled_ || queue_.size() < capacity_; });
    if (cancelled_) return false;
  }
  queue_.push_back(record);
  if (queue_.size() >= wake_at_ && !woken_) {
    woken_ = true;
    pump_.wake();
  }
  return true;
}

void ProgressRelay::finish() {
  const std::lock_guard lock(mutex_);
  finished_ = true;
  pump_.wake();
}

bool ProgressRelay::take(std::deque<ExtractingInfo>& out) {
  out.clear();
  {
    const std::lock_guard lock(mutex_);
    out.swap(queue_);
    woken_ = false;
    if (finished_) return false;
  }
  room_.notify_all();
  return true;
}

void ProgressRelay::cancel() {
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  room_.notify_all();
}

}  // namespace archiver
