#pragma once
// Runs one command text: the whole of SevenZip behind the exported function.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "command/caller_pump.h"

namespace archiver {

// The callback in neutral form: window, message, state, record; non-zero continues.
using ProgressCallback = int (*)(void* context, void* window, unsigned message, unsigned state, void* record);

// The callback of the runs that start from now on; a run keeps the one it started with.
void set_progress_callback(ProgressCallback callback, void* context);

// Result codes of SevenZip.
inline constexpr int kResultOk = 0;
inline constexpr int kResultBadCommand = 0x8001;
inline constexpr int kResultIoError = 0x8002;
inline constexpr int kResultNotAnArchive = 0x8003;
inline constexpr int kResultDataError = 0x8004;
inline constexpr int kResultCrcMismatch = 0x8005;
inline constexpr int kResultUnsupportedMethod = 0x8006;
inline constexpr int kResultWrongPassword = 0x8007;
inline constexpr int kResultUnsafeName = 0x8008;
inline constexpr int kResultCancelled = 0x8009;
inline constexpr int kResultOutOfMemory = 0x800A;  // never reported as damaged data
inline constexpr int kResultBusy = 0x800B;         // a command is running already: nothing done, no callback
inline constexpr int kResultInternal = 0x800F;

// How a run on a worker thread shares the calling thread with the caller's own work.
struct WorkerRunLimits {
  // The longest the calling thread waits without dispatching the caller's work.
  std::chrono::milliseconds max_wait{50};
  // While callbacks are being delivered, the caller's work is dispatched at least this often.
  std::chrono::milliseconds dispatch_slice{20};
  // Reports the worker may be ahead of the callbacks.
  std::size_t queue_capacity = 1024;
};

// Runs the command on the calling thread. Never throws. output may be null when
// output_size is 0.
int run_sevenzip_command(const char* command, char* output, std::size_t output_size);

// Runs the command on a worker thread while the calling thread keeps the pump going;
// every callback still comes on the calling thread, in order, before this returns.
// Where no thread can be started, runs it as the call above does.
int run_sevenzip_command(const char* command, char* output, std::size_t output_size, CallerPump& pump,
                         const WorkerRunLimits& limits = {});

}  // namespace archiver
