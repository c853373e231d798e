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
inline constexpr int result_ok = 0;
inline constexpr int result_bad_command = 0x8001;
inline constexpr int result_io_error = 0x8002;
inline constexpr int result_not_an_archive = 0x8003;
inline constexpr int result_data_error = 0x8004;
inline constexpr int result_crc_mismatch = 0x8005;
inline constexpr int result_unsupported_method = 0x8006;
inline constexpr int result_wrong_password = 0x8007;
inline constexpr int result_unsafe_name = 0x8008;
inline constexpr int result_cancelled = 0x8009;
inline constexpr int result_out_of_memory = 0x800A;  // never reported as damaged data
inline constexpr int result_busy = 0x800B;         // a command is running already: nothing done, no callback
inline constexpr int result_internal = 0x800F;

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
