#include "package/archiver_bridge.h"

#include <windows.h>

#include "package/archiver_command_text.h"
#include "package/archiver_library.h"
#include "package/directory_chain.h"

namespace {

using SevenZipFunction = int(WINAPI*)(HWND, LPCSTR, LPSTR, DWORD);
using ArchiverCallback = BOOL(WINAPI*)(HWND, UINT, UINT, LPVOID);
using SetOwnerWindowExFunction = BOOL(WINAPI*)(HWND, ArchiverCallback);

constexpr BOOL archiver_continue = TRUE;

// The form of the library's callback type; it passes its arguments on. No exception of
// the handler may unwind through the library's frames: a report that fails is dropped
// and the extraction goes on, as the bridge never asks the library to stop.
BOOL WINAPI forward_archiver_callback(HWND window, UINT message, UINT state, LPVOID record) {
  try {
    return handle_archiver_progress(reinterpret_cast<std::uintptr_t>(window), message, state, record);
  } catch (...) {
    return archiver_continue;
  }
}

}  // namespace

bool run_archiver_command(const Text& archive_path, const Text& target_directory, bool without_paths,
                          const Text& password, ExtractProgressHandler progress_handler, const Text& file_list) {
  // Whatever this gives, the library decides what a missing target means.
  create_directory_chain(target_directory);

  const ArchiverBinding binding;
  const ArchiverFunctions& library = binding.functions();
  if (!library.loaded()) return false;
  reinterpret_cast<SetOwnerWindowExFunction>(library.set_owner_window_ex)(nullptr, forward_archiver_callback);
  archiver_call_state().progress_handler = std::move(progress_handler);

  const Text command = archiver_command_text(archive_path, target_directory, without_paths, password, file_list);
  char no_output = 0;
  return reinterpret_cast<SevenZipFunction>(library.seven_zip)(nullptr, command.c_str(), &no_output, 0) == 0;
}
