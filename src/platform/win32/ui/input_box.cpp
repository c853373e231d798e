/*
 * Shows a modal prompt from a plain registered window class with one edit control and two buttons,
 * and runs its own message loop until the box is finished. An InputBoxState goes in through the
 * create parameters and the window procedure keeps it in the window's user data. On OK, Cancel or
 * close, finish copies the typed text, marks the state done and destroys the box. The owner is
 * disabled while the box runs, and a quit that ends the loop early is posted again.
 */
#include "platform/win32/ui/input_box.h"

#include <windows.h>

#include <string>

#include "platform/win32/gbk_conversion.h"
#include "platform/win32/main_window_hook.h"

namespace {

constexpr wchar_t input_box_class[] = L"LanzhouSetupInputBox";
constexpr int box_width = 360;
constexpr int box_height = 140;
constexpr int entry_id = 100;
constexpr int margin = 16;
constexpr int entry_height = 24;
constexpr int button_width = 80;
constexpr int button_height = 28;
constexpr wchar_t ok_caption[] = L"\u786e\u5b9a";      // 确定
constexpr wchar_t cancel_caption[] = L"\u53d6\u6d88";  // 取消

// Shared between run_input_box and the window procedure; it lives on the caller's stack, so every
// path destroys the box before returning.
struct InputBoxState {
  HWND entry = nullptr;
  bool done = false;
  bool accepted = false;
  std::wstring text;
};

void finish(HWND box, InputBoxState& state, bool accepted) {
  if (accepted) {
    const int length = GetWindowTextLengthW(state.entry);
    // Leaves room for the terminating null that GetWindowTextW writes, then trims back to the
    // text's length.
    state.text.assign(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(state.entry, state.text.data(), length + 1);
    state.text.resize(static_cast<std::size_t>(length));
  }
  state.accepted = accepted;
  state.done = true;
  DestroyWindow(box);
}

LRESULT CALLBACK input_box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    // The state pointer arrives with WM_NCCREATE; messages sent before it find null user data and
    // go to the default procedure.
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(box, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    } else if (state && message == WM_COMMAND) {
      if (LOWORD(wparam) == IDOK) finish(box, *state, true);
      if (LOWORD(wparam) == IDCANCEL) finish(box, *state, false);
      return 0;
    } else if (state && message == WM_CLOSE) {
      finish(box, *state, false);
      return 0;
    }
    return DefWindowProcW(box, message, wparam, lparam);
  } catch (...) {
    return 0;
  }
}

bool register_class() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = input_box_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = input_box_class;
  // A second box in the same process finds the class already registered, which counts as success.
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND add_child(HWND box, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h, int id) {
  HWND child = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, box,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return child;
}

}  // namespace

bool run_input_box(const Text& title, bool masked, Text& answer) {
  if (!register_class()) return false;
  HWND owner = main_window_handle();
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  InputBoxState state;
  // Centred in the work area; for example, a 1920 by 1040 area puts the 360 by 140 box at left
  // 780, top 450.
  HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, input_box_class, gbk_to_wide(title).c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU, area.left + (area.right - area.left - box_width) / 2,
                             area.top + (area.bottom - area.top - box_height) / 2, box_width, box_height, owner,
                             nullptr, GetModuleHandleW(nullptr), &state);
  if (!box) return false;
  RECT client{};
  GetClientRect(box, &client);
  state.entry = add_child(box, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | (masked ? ES_PASSWORD : 0),
                          margin, margin, client.right - 2 * margin, entry_height, entry_id);
  const int buttons_top = client.bottom - margin - button_height;
  // OK sits left of Cancel with half a margin between them: with a 344-wide client, OK spans 160
  // to 240 and Cancel 248 to 328.
  add_child(box, L"BUTTON", ok_caption, WS_TABSTOP | BS_DEFPUSHBUTTON,
            client.right - 2 * (button_width + margin / 2) - margin / 2, buttons_top, button_width, button_height, IDOK);
  add_child(box, L"BUTTON", cancel_caption, WS_TABSTOP, client.right - margin - button_width, buttons_top,
            button_width, button_height, IDCANCEL);
  // EnableWindow returns nonzero when the window was already disabled, so only an owner this call
  // disabled is enabled again afterwards.
  const bool owner_was_enabled = owner && !EnableWindow(owner, FALSE);
  ShowWindow(box, SW_SHOW);
  SetForegroundWindow(box);
  SetFocus(state.entry);
  MSG message;
  // GetMessageW gives 0 on WM_QUIT and -1 on error; either ends the loop with the box unfinished.
  while (!state.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Enter and Escape, and Tab between the controls, as in any dialog.
    if (!IsDialogMessageW(box, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (owner && owner_was_enabled) EnableWindow(owner, TRUE);
  if (!state.done) {
    // The message loop ended (a quit request): leave it for the main loop.
    DestroyWindow(box);
    PostQuitMessage(0);
    return false;
  }
  if (state.accepted) answer = wide_to_gbk(state.text);
  return state.accepted;
}
