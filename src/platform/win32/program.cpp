#include "platform/program.h"

#include <windows.h>

#include <string>
#include <utility>

#include "platform/exit_codes.h"
#include "platform/win32/command_line.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/gbk_path.h"

namespace {

// GetModuleFileNameW truncates silently, so grow the buffer until the path fits.
std::wstring module_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The form of the module path that GBK can spell, so the directory and the file name
// always come from the same spelling; empty when there is none.
std::wstring gbk_module_path() { return gbk_expressible_path(module_path()); }

std::size_t last_separator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

UINT exit_code = exit_success;

std::function<void()>& exit_routine() {
  static std::function<void()> routine;
  return routine;
}

}  // namespace

TextArray command_line_arguments() { return arguments_of_command_line(GetCommandLineW()); }

Text program_directory() {
  const std::wstring path = gbk_module_path();
  const std::size_t separator = last_separator(path);
  return separator == std::wstring::npos ? Text() : wide_to_gbk(path.substr(0, separator));
}

Text program_file_name() {
  const std::wstring path = gbk_module_path();
  if (path.empty()) return {};
  const std::size_t separator = last_separator(path);
  return wide_to_gbk(separator == std::wstring::npos ? path : path.substr(separator + 1));
}

void enter_program_directory() {
  const std::wstring path = module_path();
  const std::size_t separator = last_separator(path);
  if (separator == std::wstring::npos) return;
  // Keep the separator: "C:" alone would mean the drive's current directory.
  SetCurrentDirectoryW(path.substr(0, separator + 1).c_str());
}

void set_exit_code(int code) { exit_code = static_cast<UINT>(code); }

int pending_exit_code() { return static_cast<int>(exit_code); }

void register_exit_routine(std::function<void()> routine) { exit_routine() = std::move(routine); }

void exit_program() {
  // Taken out before it runs, so an exit_program reached from inside it cannot run it again.
  std::function<void()> routine = std::exchange(exit_routine(), nullptr);
  if (routine) {
    try {
      routine();
    } catch (...) {
      // The process ends either way; a failed release must not keep it alive.
    }
  }
  ExitProcess(exit_code);
}
