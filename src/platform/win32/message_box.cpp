/*
 * Shows a modal error box with an OK button, converting the GBK text and caption to UTF-16.
 */
#include "platform/message_box.h"

#include <windows.h>

#include "platform/win32/gbk_conversion.h"

void show_error_message(const Text& text, const Text& caption) {
  MessageBoxW(nullptr, gbk_to_wide(text).c_str(), gbk_to_wide(caption).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
