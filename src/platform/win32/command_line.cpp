#include "platform/win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

TextArray arguments_of_command_line(const std::wstring& command_line) {
  // An empty line would make CommandLineToArgvW report the executable's own path as
  // the program name; either way there are no arguments.
  if (command_line.empty()) return {};
  int count = 0;
  UniqueLocalMemory<LPWSTR*> words(CommandLineToArgvW(command_line.c_str(), &count));
  if (!words) return {};
  TextArray arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(wide_to_gbk(words.get()[i]));
  return arguments;
}
