// The program's one top-level window: created hidden, captioned and iconed from GBK
// texts and .ico bytes, and the message loop that runs until it is closed.
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/main_window.h"
#include "platform/program.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/main_window_hook.h"
#include "platform/win32/unique_handle.h"

namespace {

constexpr wchar_t window_class_name[] = L"LanzhouSetupMainWindow";
// The skinned window draws its own caption buttons: no frame, but the system menu and
// minimising stay, so Alt+F4 and the taskbar work as usual.
constexpr DWORD window_style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Layout of an .ico file: a 6-byte ICONDIR followed by 16-byte entries.
constexpr std::size_t icon_dir_size = 6;
constexpr std::size_t icon_entry_size = 16;
constexpr std::uint16_t icon_resource_type = 1;
constexpr DWORD icon_format_version = 0x00030000;

HWND main_window = nullptr;
MainWindowHook main_window_hook;

// Icons made by CreateIconFromResourceEx are released with DestroyIcon.
struct IconHandleTraits {
  using Raw = HICON;
  static Raw invalid() { return nullptr; }
  static bool is_valid(Raw raw) { return raw != nullptr; }
  static void close(Raw raw) { DestroyIcon(raw); }
};
using IconHandle = UniqueWin32Handle<IconHandleTraits>;

// The icons the window shows; kept alive as long as the window refers to them.
IconHandle big_icon;
IconHandle small_icon;

std::uint16_t read_u16(const Bytes& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

std::uint32_t read_u32(const Bytes& data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
         (static_cast<std::uint32_t>(data[at + 2]) << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

struct IconImage {
  int width = 0;
  int height = 0;
  int bit_count = 0;
  std::size_t offset = 0;
  std::size_t size = 0;
};

// The entry closest to the wanted edge length, the deeper colour on a tie; an entry
// whose image lies outside the file is skipped.
bool pick_icon_image(const Bytes& ico, int wanted, IconImage& best) {
  if (ico.size() < icon_dir_size || read_u16(ico, 0) != 0 || read_u16(ico, 2) != icon_resource_type) {
    return false;
  }
  const std::size_t count = read_u16(ico, 4);
  bool found = false;
  int best_distance = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = icon_dir_size + i * icon_entry_size;
    if (at + icon_entry_size > ico.size()) break;
    IconImage image;
    image.width = ico[at] == 0 ? 256 : ico[at];
    image.height = ico[at + 1] == 0 ? 256 : ico[at + 1];
    image.bit_count = read_u16(ico, at + 6);
    image.size = read_u32(ico, at + 8);
    image.offset = read_u32(ico, at + 12);
    if (image.size == 0 || image.offset > ico.size() || image.size > ico.size() - image.offset) continue;
    const int distance = image.width > wanted ? image.width - wanted : wanted - image.width;
    if (!found || distance < best_distance || (distance == best_distance && image.bit_count > best.bit_count)) {
      best = image;
      best_distance = distance;
      found = true;
    }
  }
  return found;
}

IconHandle make_icon(const Bytes& ico, int edge) {
  IconImage image;
  if (!pick_icon_image(ico, edge, image)) return {};
  // The call reads the image but takes a non-const pointer.
  Bytes copy(ico.begin() + static_cast<std::ptrdiff_t>(image.offset),
             ico.begin() + static_cast<std::ptrdiff_t>(image.offset + image.size));
  return IconHandle(CreateIconFromResourceEx(copy.data(), static_cast<DWORD>(copy.size()), TRUE,
                                             icon_format_version, edge, edge, LR_DEFAULTCOLOR));
}

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    LRESULT result = 0;
    if (main_window_hook && main_window_hook(window, message, wparam, lparam, result)) return result;
    if (message == WM_CLOSE) {
      exit_program();
    }
    return DefWindowProcW(window, message, wparam, lparam);
  } catch (...) {
    return 0;
  }
}

bool register_window_class(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = main_window_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The renderer paints every pixel; a class brush would only flicker.
  window_class.hbrBackground = nullptr;
  window_class.lpszClassName = window_class_name;
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

void set_main_window_hook(MainWindowHook hook) { main_window_hook = std::move(hook); }

HWND main_window_handle() { return main_window; }

void* main_window_owner_handle() { return main_window; }

bool create_main_window(const Text& caption) {
  if (main_window) return true;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!register_window_class(instance)) return false;
  const std::wstring wide_caption = gbk_to_wide(caption);
  main_window = CreateWindowExW(0, window_class_name, wide_caption.c_str(), window_style, main_window_left,
                                main_window_top, main_window_width, main_window_height, nullptr, nullptr,
                                instance, nullptr);
  return main_window != nullptr;
}

void set_main_window_visible(bool visible) {
  if (!main_window) return;
  ShowWindow(main_window, visible ? SW_SHOW : SW_HIDE);
  if (visible) UpdateWindow(main_window);
}

bool is_main_window_visible() {
  return main_window && IsWindowVisible(main_window);
}

void set_main_window_caption(const Text& caption) {
  if (!main_window) return;
  SetWindowTextW(main_window, gbk_to_wide(caption).c_str());
}

bool set_main_window_icon(const Bytes& ico_file) {
  if (!main_window) return false;
  IconHandle new_big = make_icon(ico_file, GetSystemMetrics(SM_CXICON));
  IconHandle new_small = make_icon(ico_file, GetSystemMetrics(SM_CXSMICON));
  if (!new_big || !new_small) return false;
  SendMessageW(main_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(new_big.get()));
  SendMessageW(main_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(new_small.get()));
  // The old icons go only now, when the window no longer refers to them.
  big_icon = std::move(new_big);
  small_icon = std::move(new_small);
  return true;
}

void run_message_loop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
