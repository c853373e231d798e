#include "package/archiver_bridge.h"

#include <cstdint>
#include <utility>

#include "package/archiver_command_text.h"
#include "package/archiver_failure.h"
#include "package/archiver_library.h"
#include "package/directory_chain.h"
#include "platform/library_calls.h"
#include "platform/main_window.h"

namespace {

// The library's exports and callback type, argument for argument: window handle,
// 32-bit unsigned counts and states, BOOL results as 32-bit integers.
using SevenZipFunction = std::int32_t(LIBRARY_CALL*)(void* window, const char* command, char* output,
                                                     std::uint32_t output_size);
using ArchiverCallback = std::int32_t(LIBRARY_CALL*)(void* window, std::uint32_t message, std::uint32_t state,
                                                     void* record);
using SetOwnerWindowExFunction = std::int32_t(LIBRARY_CALL*)(void* window, ArchiverCallback callback);

constexpr std::int32_t archiver_continue = 1;
constexpr std::int32_t archiver_stop = 0;
constexpr std::uint32_t message_capacity = 1024;

// The form of the library's callback type; it passes its arguments on. No exception of
// the handler may unwind through the library's frames: a report that fails is dropped
// and the extraction goes on, as the bridge never asks the library to stop.
std::int32_t LIBRARY_CALL forward_archiver_callback(void* window, std::uint32_t message, std::uint32_t state,
                                                    void* record) {
  try {
    return handle_archiver_progress(reinterpret_cast<std::uintptr_t>(window), message, state, record);
  } catch (...) {
    return archiver_call_state().stop_requested ? archiver_stop : archiver_continue;
  }
}

// Marks the call state as running for as long as one run lasts.
class RunningRun {
 public:
  explicit RunningRun(ArchiverCallState& state) : state_(state) {
    state_.running = true;
    state_.stop_requested = false;
  }
  ~RunningRun() { state_.running = false; }
  RunningRun(const RunningRun&) = delete;
  RunningRun& operator=(const RunningRun&) = delete;

 private:
  ArchiverCallState& state_;
};

}  // namespace

bool run_archiver_command(const Text& archive_path, const Text& target_directory, bool without_paths,
                          const Text& password, ExtractProgressHandler progress_handler, const Text& file_list) {
  Text message;
  return run_archiver_command(archive_path, target_directory, without_paths, password, std::move(progress_handler),
                              file_list, message);
}

bool run_archiver_command(const Text& archive_path, const Text& target_directory, bool without_paths,
                          const Text& password, ExtractProgressHandler progress_handler, const Text& file_list,
                          Text& message) {
  message.clear();
  ArchiverCallState& state = archiver_call_state();
  // The window's messages go on during a run; one of them must not start a second run
  // that takes the first one's handler.
  if (state.running) return false;
  const RunningRun running(state);
  // Whatever this gives, the library decides what a missing target means.
  create_directory_chain(target_directory);

  const ArchiverBinding binding;
  const ArchiverFunctions& library = binding.functions();
  if (!library.loaded()) return false;
  // A run that reports progress is the window's: given the window as its owner, the
  // library keeps that window's messages dispatched while it works, so the progress page
  // lives. The start-up run, before the window is shown, dispatches nothing.
  void* const owner = progress_handler ? main_window_owner_handle() : nullptr;
  reinterpret_cast<SetOwnerWindowExFunction>(library.set_owner_window_ex)(owner, forward_archiver_callback);
  state.progress_handler = std::move(progress_handler);

  const Text command = archiver_command_text(archive_path, target_directory, without_paths, password, file_list);
  char output[message_capacity] = {};
  const std::int32_t result =
      reinterpret_cast<SevenZipFunction>(library.seven_zip)(nullptr, command.c_str(), output, message_capacity);
  output[message_capacity - 1] = '\0';
  message = archiver_failure_text(result, output);
  return result == archiver_ok;
}
