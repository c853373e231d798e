#pragma once
// Carries the reports of a command that runs on a worker thread to the calling thread,
// which hands them to the caller's callback in order; a callback's "stop" travels back
// to the worker as a cancel.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "command/caller_pump.h"
#include "command/extracting_info.h"
#include "command/info_record.h"
#include "extract/extractor.h"

namespace archiver {

class ProgressRelay final : public ProgressSink {
 public:
  // capacity: how many records the worker may be ahead of the caller.
  ProgressRelay(CallerPump& pump, InfoRecordMaker& records, std::size_t capacity);

  // Worker: queues the report's record, waiting while the queue is full. False once the
  // caller has cancelled: the report's file is then not written.
  bool on_progress(const ProgressReport& report) override;
  // Worker: no report follows.
  void finish();

  // Caller: moves every queued record into out (emptied first), in order. False once the
  // worker has finished and these were the last.
  bool take(std::deque<ExtractingInfo>& out);
  // Caller: the worker's next report ends the run.
  void cancel();

 private:
  CallerPump& pump_;
  InfoRecordMaker& records_;  // the worker's, until it has finished
  const std::size_t capacity_;
  const std::size_t wake_at_;
  std::mutex mutex_;
  std::condition_variable room_;
  std::deque<ExtractingInfo> queue_;
  bool woken_ = false;  // the caller was woken and has not taken since
  bool finished_ = false;
  bool cancelled_ = false;
};

}  // namespace archiver
