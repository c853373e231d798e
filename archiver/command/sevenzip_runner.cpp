/*
 * Presents an archive command run to the caller as progress callbacks plus a result code and a
 * message copied into the caller's buffer. A process-wide flag lets one run in at a time; a second
 * call gets result_busy and no callback. Each run copies the callback set by set_progress_callback
 * when it starts, reports progress through an InfoRecordMaker, and ends with one end record. The
 * plain overload runs execute_command on the calling thread. The pump overload runs it on a worker
 * and hands reports through a ProgressRelay, so the calling thread can deliver each callback while
 * still dispatching the caller's own work.
 */
#include "command/sevenzip_runner.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "command/command_execution.h"
#include "command/extracting_info.h"
#include "command/info_record.h"
#include "command/progress_relay.h"

namespace archiver {
namespace {

// The callback and its context, copied as a pair so a run reads one consistent target.
struct CallbackTarget {
  ProgressCallback callback = nullptr;
  void* context = nullptr;

  // A callback that throws must not take the caller down with it: it counts as a stop.
  bool send(unsigned state, ExtractingInfo& info, bool& threw) const noexcept {
    // With no callback set, every report counts as "continue".
    if (!callback) return true;
    try {
      return callback(context, nullptr, extract_message, state, &info) != 0;
    } catch (...) {
      // threw is only ever set, never cleared, so one flag can gather every failure across a whole
      // run.
      threw = true;
      return false;
    }
  }
};

CallbackTarget callback_target;

// A message dispatched during a run may reach code that starts another run: the one
// record and callback are the running command's.
std::atomic<bool> command_running{false};

class RunningMark {
 public:
  // exchange returns the previous value, so only the call that turned the flag from false to true
  // owns it. Only the owner clears it on destruction, so a refused call cannot free the slot of
  // the run in progress.
  RunningMark() : entered_(!command_running.exchange(true)) {}
  ~RunningMark() {
    if (entered_) command_running.store(false);
  }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
  bool entered() const { return entered_; }

 private:
  bool entered_;
};

class CallbackProgress final : public ProgressSink {
 public:
  CallbackProgress(const CallbackTarget& target, InfoRecordMaker& records) : target_(target), records_(records) {}
  bool on_progress(const ProgressReport& r) override {
    ExtractingInfo info = records_.progress(r);
    bool threw = false;
    const bool go_on = target_.send(state_progress, info, threw);
    // A throwing callback turns into an exception that unwinds through execute_command, rather
    // than a plain stop.
    if (threw) throw std::runtime_error("the progress callback failed");
    return go_on;
  }

 private:
  const CallbackTarget& target_;
  InfoRecordMaker& records_;
};

void write_message(char* output, std::size_t size, const std::string& text) {
  if (!output || size == 0) return;
  // The text is cut to size - 1 bytes and always null-terminated: with size 8 and a 26-byte text,
  // 7 bytes and a terminator are written.
  const std::size_t n = std::min(size - 1, text.size());
  std::memcpy(output, text.data(), n);
  output[n] = '\0';
}

int end_run(const CallbackTarget& target, const InfoRecordMaker& records, const CommandOutcome& outcome,
            char* output, std::size_t output_size) {
  ExtractingInfo info = records.end(outcome.total_bytes, outcome.written_bytes);
  bool threw = false;
  // The end callback's return value and throw flag are not used; the result comes only from the
  // outcome.
  target.send(state_end, info, threw);
  write_message(output, output_size, outcome.message);
  return outcome.result;
}

int busy(char* output, std::size_t output_size) {
  write_message(output, output_size, "another command is running");
  return result_busy;
}

int run_here(const CallbackTarget& target, const char* command, char* output, std::size_t output_size) {
  InfoRecordMaker records;
  CallbackProgress progress(target, records);
  const CommandOutcome outcome = execute_command(command, &progress);
  return end_run(target, records, outcome, output, output_size);
}

}  // namespace

void set_progress_callback(ProgressCallback callback, void* context) {
  callback_target.callback = callback;
  callback_target.context = context;
}

int run_sevenzip_command(const char* command, char* output, std::size_t output_size) {
  const RunningMark running;
  if (!running.entered()) return busy(output, output_size);
  // A copy, so a set_progress_callback call made during the run does not reach this run.
  const CallbackTarget target = callback_target;
  return run_here(target, command, output, output_size);
}

int run_sevenzip_command(const char* command, char* output, std::size_t output_size, CallerPump& pump,
                         const WorkerRunLimits& limits) {
  using Clock = std::chrono::steady_clock;
  const RunningMark running;
  if (!running.entered()) return busy(output, output_size);
  const CallbackTarget target = callback_target;

  InfoRecordMaker records;
  ProgressRelay relay(pump, records, limits.queue_capacity);
  CommandOutcome outcome;
  std::thread worker;
  try {
    // The lambda captures by reference. outcome is written only by the worker and read only after
    // join(). finish() is called only once execute_command has returned.
    worker = std::thread([&] {
      outcome = execute_command(command, &relay);
      relay.finish();
    });
  } catch (const std::system_error&) {
    // Thread creation failed, so the command runs inline; the running mark stays held throughout.
    return run_here(target, command, output, output_size);
  }

  // Reports the worker made before it saw a stop still reach the callback: they name
  // files that are written, and the caller keeps the list of what was.
  bool callback_threw = false;
  std::deque<ExtractingInfo> batch;
  pump.dispatch_pending();
  Clock::time_point dispatched = Clock::now();
  for (bool more = true; more;) {
    // take() fills batch and reports whether more will follow. A final batch is still delivered
    // before the loop exits.
    more = relay.take(batch);
    for (ExtractingInfo& info : batch) {
      if (!target.send(state_progress, info, callback_threw)) relay.cancel();
      // With the default 20 ms slice, a long batch still lets the caller's work run at least every
      // 20 ms between callbacks.
      if (Clock::now() - dispatched >= limits.dispatch_slice) {
        pump.dispatch_pending();
        dispatched = Clock::now();
      }
    }
    if (!more) break;
    if (batch.empty()) {
      // No reports waiting, so block for at most max_wait rather than spin.
      pump.wait(limits.max_wait);
    } else {
      pump.dispatch_pending();
    }
    dispatched = Clock::now();
  }
  worker.join();
  // Any callback that threw overrides whatever result the command produced.
  if (callback_threw) {
    outcome.result = result_internal;
    outcome.message = "internal error";
  }
  return end_run(target, records, outcome, output, output_size);
}

}  // namespace archiver
