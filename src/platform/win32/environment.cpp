/*
 * Reads an environment variable as GBK, growing the buffer to the size the system reports until
 * the value fits.
 */
#include "platform/environment.h"

#include <windows.h>

#include <string>

#include "platform/win32/gbk_conversion.h"

Text environment_variable(const Text& name) {
  const std::wstring wide_name = gbk_to_wide(name);
  if (wide_name.empty()) return {};
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    // Zero means the variable is missing or empty; both give empty text.
    if (length == 0) return {};
    // A length below the buffer size is the value without its terminator; a larger one is the size
    // needed, so the loop retries.
    if (length < value.size()) {
      value.resize(length);
      return wide_to_gbk(value);
    }
    value.resize(length);  // the size it needs, terminator included
  }
}
