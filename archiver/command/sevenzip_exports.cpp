#include "command/sevenzip_exports.h"

#include "command/sevenzip_runner.h"

#ifdef _WIN32
#include "command/message_pump_win32.h"
#endif

namespace {

int forward_to_caller(void* context, void* window, unsigned message, unsigned state, void* record) {
  const auto callback = reinterpret_cast<ARCHIVERPROC>(context);
#ifdef _WIN32
  return callback(static_cast<HWND>(window), message, state, record) ? 1 : 0;
#else
  return callback(window, message, state, record);
#endif
}

}  // namespace

#ifdef _WIN32
namespace {

HWND default_owner_window = nullptr;

}  // namespace

// With an owner window on the calling thread the caller is a window that must stay alive
// while the archive extracts: the work goes to a worker thread and this thread goes on
// dispatching its messages. Without one (a console caller, a run before any window is
// shown) nothing is dispatched behind the caller's back.
extern "C" int WINAPI SevenZip(HWND window, LPCSTR command, LPSTR output, DWORD output_size) {
  const HWND owner = window ? window : default_owner_window;
  if (archiver::is_window_of_this_thread(owner)) {
    archiver::MessagePump pump;
    if (pump.ready()) return archiver::run_sevenzip_command(command, output, output_size, pump);
  }
  return archiver::run_sevenzip_command(command, output, output_size);
}

extern "C" BOOL WINAPI SevenZipSetOwnerWindowEx(HWND window, ARCHIVERPROC callback) {
  default_owner_window = window;
  archiver::set_progress_callback(callback ? forward_to_caller : nullptr, reinterpret_cast<void*>(callback));
  return TRUE;
}
#else
extern "C" int SevenZip(void*, const char* command, char* output, unsigned long output_size) {
  return archiver::run_sevenzip_command(command, output, output_size);
}

extern "C" int SevenZipSetOwnerWindowEx(void*, ARCHIVERPROC callback) {
  archiver::set_progress_callback(callback ? forward_to_caller : nullptr, reinterpret_cast<void*>(callback));
  return 1;
}
#endif
