#include "package/archiver_bridge.h"

#include <cstdint>
#include <utility>

#include "package/archiver_command_text.h"
#include "package/archiver_failure.h"
#include "package/archiver_library.h"
#include "package/directory_chain.h"
#include "platform/library_calls.h"

namespace {

// The library's exports and callback type, argument for argument: window handle,
// 32-bit unsigned counts and states, BOOL results as 32-bit integers.
using SevenZipFunction = std::int32_t(LIBRARY_CALL*)(void* window, const char* command, char* output,
                                                     std::uint32_t output_size);
using ArchiverCallback = std::int32_t(LIBRARY_CALL*)(void* window, std::uint32_t message, std::uint32_t state,
                                                     void* record);
using SetOwnerWindowExFunction = std::int32_t(LIBRARY_CALL*)(void* window, ArchiverCallback callback);

constexpr std::int32_t archiver_continue = 1;
constexpr std::uint32_t message_capacity = 1024;

// The form of the library's callback type; it passes its arguments on. No exception of
// the handler may unwind through the library's frames: a report that fails is dropped
// and the extraction goes on, as the bridge never asks the library to stop.
std::int32_t LIBRARY_CALL forward_archiver_callback(void* window, std::uint32_t message, std::uint32_t state,
                                                    void* record) {
  try {
    return handle_archiver_progress(reinterpret_cast<std::uintptr_t>(window), message, state, record);
  } catch (...) {
    return archiver_continue;
  }
}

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
  // Whatever this gives, the library decides what a missing target means.
  create_directory_chain(target_directory);

  const ArchiverBinding binding;
  const ArchiverFunctions& library = binding.functions();
  if (!library.loaded()) return false;
  reinterpret_cast<SetOwnerWindowExFunction>(library.set_owner_window_ex)(nullptr, forward_archiver_callback);
  archiver_call_state().progress_handler = std::move(progress_handler);

  const Text command = archiver_command_text(archive_path, target_directory, without_paths, password, file_list);
  char output[message_capacity] = {};
  const std::int32_t result =
      reinterpret_cast<SevenZipFunction>(library.seven_zip)(nullptr, command.c_str(), output, message_capacity);
  output[message_capacity - 1] = '\0';
  message = archiver_failure_text(result, output);
  return result == archiver_ok;
}
