#include "command/sevenzip_exports.h"

#include "command/sevenzip_runner.h"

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
extern "C" int WINAPI SevenZip(HWND, LPCSTR command, LPSTR output, DWORD output_size) {
  return archiver::run_sevenzip_command(command, output, output_size);
}

extern "C" BOOL WINAPI SevenZipSetOwnerWindowEx(HWND, ARCHIVERPROC callback) {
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
