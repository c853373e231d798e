#include "platform/runtime_error.h"

#include <windows.h>

#include <string>

#include "platform/exit_codes.h"

namespace {

// A process started with a standard error stream (a console or a pipe, as in
// unattended runs and tests) reports there, so nothing waits for a click that never comes.
bool write_to_standard_error(const std::wstring& message) {
  HANDLE error_stream = GetStdHandle(STD_ERROR_HANDLE);
  if (error_stream == nullptr || error_stream == INVALID_HANDLE_VALUE) return false;
  const int length = WideCharToMultiByte(CP_UTF8, 0, message.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return false;
  std::string line(static_cast<std::size_t>(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, message.c_str(), -1, line.data(), length, nullptr, nullptr);
  line += '\n';
  DWORD written = 0;
  return WriteFile(error_stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
         written == line.size();
}

}  // namespace

void fatal_runtime_error(int error_number) {
  // Widened from std::to_string: std::to_wstring formats through the C99 wide printf,
  // 11 KB that nothing else in the program needs.
  const std::string number = std::to_string(error_number);
  const std::wstring message = L"运行时错误 " + std::wstring(number.begin(), number.end());
  if (!write_to_standard_error(message))
    MessageBoxW(nullptr, message.c_str(), L"运行时错误", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(exit_internal_fault);
}
