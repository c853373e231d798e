/*
 * Implements the UserDialogs interface with Win32 calls. Message text and titles arrive in GBK and
 * are widened before each call, and a chosen folder path is narrowed back to GBK. A single
 * function-local static instance is handed to install_user_dialogs, so it lives until the process
 * exits. The folder browser sets up COM for the length of one call and frees the shell's item list
 * through a unique_ptr deleter.
 */
#include "platform/win32/ui/win32_dialogs.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <memory>
#include <string>

#include "platform/message_wait.h"
#include "platform/program.h"
#include "platform/ui/user_dialogs.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/ui/input_box.h"

namespace {

// Deleter for the item list SHBrowseForFolderW returns, which the caller must free with
// CoTaskMemFree.
struct ItemListRelease {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};

// COM for the folder browser, for as long as one browse lasts.
class ComApartment {
 public:
  // started_ records whether this CoInitializeEx succeeded, S_FALSE included; only then is a
  // matching CoUninitialize owed, so a thread already running COM in another mode is left as it
  // was.
  ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (started_) CoUninitialize();
  }
  // Not copyable: a copy would call CoUninitialize a second time.
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool started_;
};

// Task-modal with no owner window; yes_no maps to MB_YESNO and every other button set to a single
// OK.
UINT message_box_style(MessageButtons buttons, MessageIcon icon) {
  UINT style = MB_TASKMODAL | MB_SETFOREGROUND;
  style |= buttons == MessageButtons::yes_no ? MB_YESNO : MB_OK;
  switch (icon) {
    case MessageIcon::error: style |= MB_ICONERROR; break;
    case MessageIcon::exclamation: style |= MB_ICONEXCLAMATION; break;
    case MessageIcon::information: style |= MB_ICONINFORMATION; break;
    case MessageIcon::none: break;
  }
  return style;
}

class Win32Dialogs final : public UserDialogs {
 public:
  int message_box(const Text& text, const Text& title, MessageButtons buttons, MessageIcon icon) override {
    // The result is MessageBoxW's own button code, such as IDOK, IDYES or IDNO.
    return MessageBoxW(nullptr, gbk_to_wide(text).c_str(), gbk_to_wide(title).c_str(), message_box_style(buttons, icon));
  }

  bool input_box(const Text& title, int mode, Text& answer) override {
    // Any mode other than input_mode_masked gives a plain, unmasked field.
    return run_input_box(title, mode == input_mode_masked, answer);
  }

  Text browse_for_folder(const Text& title) override {
    // Declared before chosen, so it is destroyed after chosen has freed its item list.
    ComApartment apartment;
    const std::wstring wide_title = gbk_to_wide(title);
    BROWSEINFOW info{};
    info.hwndOwner = nullptr;
    info.lpszTitle = wide_title.c_str();
    // Only file-system folders can be picked, and the dialog offers a field for typing a path.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX;
    std::unique_ptr<ITEMIDLIST, ItemListRelease> chosen(SHBrowseForFolderW(&info));
    // Cancel gives an empty text, and so does a chosen item that has no file-system path.
    if (!chosen) return {};
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(chosen.get(), path)) return {};
    return wide_to_gbk(path);
  }

  void beep() override { MessageBeep(MB_OK); }
  void process_events() override { ::process_events(); }
  [[noreturn]] void exit_program() override { ::exit_program(); }
};

}  // namespace

void install_win32_dialogs() {
  // Static, so the pointer handed to install_user_dialogs stays valid for the rest of the process.
  static Win32Dialogs dialogs;
  install_user_dialogs(&dialogs);
}
