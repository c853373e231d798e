// Drives 7-zip32.dll (or its native twin) with one command text, as the setup program does.
//
//   archiver_driver [-q] x  "C:\a b\setup.exe" -hide -y "C:\Prod\" * -p""
//
// The command text is the arguments after the program name (and after -q) joined
// with one blank each; the quotes must reach the driver as characters, so the usual
// way is the whole text as one argument: 'x  "a.7z" -hide -y "out\" * -p""'.
// Arguments are UTF-8 natively, UTF-16 on Windows, and converted to GBK.
// Prints each callback as state<TAB>name<TAB>percent; -q prints only the last one.
// On Windows, -w runs as a window's caller does: a hidden window of the driver's thread is
// the owner window, a 10 ms timer ticks on it, and the ticks handled during the run and
// the longest time between two handled messages go to stderr.
// Exits with the SevenZip result.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "command/extracting_info.h"
#include "command/sevenzip_exports.h"
#include "core/text_codec.h"

#ifdef _WIN32
#include <shellapi.h>

#include <algorithm>
#endif

namespace {

bool quiet = false;
constexpr std::size_t message_size = 256;

void print_callback(unsigned state, const void* record) {
  const auto* info = static_cast<const archiver::ExtractingInfo*>(record);
  const std::string name(info->dest_name, strnlen(info->dest_name, archiver::info_name_size));
  const long long percent =
      info->file_size == 0 ? 0 : static_cast<long long>(double(info->written_size) / double(info->file_size) * 100.0);
  if (quiet && state != archiver::state_end) return;
  std::string utf8;
  try {
    utf8 = archiver::utf16_to_utf8(archiver::gbk_to_utf16(name));
  } catch (...) {
    utf8 = name;
  }
  std::printf("%u\t%s\t%lld\n", state, utf8.c_str(), percent);
}

#ifdef _WIN32
bool as_window = false;

// The owner window of -w: what it handles, and the longest wait between two messages.
struct WindowWatch {
  ULONGLONG last_ms = 0;
  ULONGLONG longest_gap_ms = 0;
  unsigned long messages = 0;
  unsigned long ticks = 0;
};
WindowWatch watch;
constexpr UINT_PTR watch_timer = 1;
constexpr UINT watch_timer_ms = 10;

LRESULT CALLBACK watch_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const ULONGLONG now = GetTickCount64();
  if (watch.last_ms) watch.longest_gap_ms = std::max(watch.longest_gap_ms, now - watch.last_ms);
  watch.last_ms = now;
  ++watch.messages;
  if (message == WM_TIMER && wparam == watch_timer) ++watch.ticks;
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND make_watch_window() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = watch_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"ArchiverDriverWatch";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, window_class.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                window_class.hInstance, nullptr);
  if (window) SetTimer(window, watch_timer, watch_timer_ms, nullptr);
  return window;
}

BOOL WINAPI on_progress(HWND, UINT, UINT state, LPVOID record) {
  print_callback(state, record);
  return TRUE;
}

std::string command_text() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return {};
  std::u16string joined;
  int first = 1;
  for (; first < argc; ++first) {
    if (std::wcscmp(argv[first], L"-q") == 0) {
      quiet = true;
    } else if (std::wcscmp(argv[first], L"-w") == 0) {
      as_window = true;
    } else {
      break;
    }
  }
  for (int i = first; i < argc; ++i) {
    if (i > first) joined += u' ';
    joined += reinterpret_cast<const char16_t*>(argv[i]);
  }
  LocalFree(argv);
  return archiver::utf16_to_gbk(joined);
}

// Bound by name from the driver's own folder, as the setup program binds it.
class ArchiverLibrary {
 public:
  ArchiverLibrary() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll(path, n);
    dll = dll.substr(0, dll.find_last_of(L'\\') + 1) + L"7-zip32.dll";
    module_ = LoadLibraryW(dll.c_str());
  }
  ~ArchiverLibrary() {
    if (module_) FreeLibrary(module_);
  }
  ArchiverLibrary(const ArchiverLibrary&) = delete;
  ArchiverLibrary& operator=(const ArchiverLibrary&) = delete;
  template <typename Function>
  Function get(const char* name) const {
    return module_ ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

using SevenZipFunction = int(WINAPI*)(HWND, LPCSTR, LPSTR, DWORD);
using SetOwnerFunction = BOOL(WINAPI*)(HWND, ARCHIVERPROC);
constexpr int no_library = 0x7FFF;

}  // namespace

int main() {
  const std::string text = command_text();
  const ArchiverLibrary library;
  const auto SevenZip = library.get<SevenZipFunction>("SevenZip");
  const auto SevenZipSetOwnerWindowEx = library.get<SetOwnerFunction>("SevenZipSetOwnerWindowEx");
  if (!SevenZip || !SevenZipSetOwnerWindowEx) {
    std::fprintf(stderr, "cannot bind 7-zip32.dll\n");
    return no_library;
  }
#else
int on_progress(void*, unsigned, unsigned state, void* record) {
  print_callback(state, record);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "-q") == 0) {
    quiet = true;
    first = 2;
  }
  std::string joined;
  for (int i = first; i < argc; ++i) {
    if (i > first) joined += ' ';
    joined += argv[i];
  }
  const std::string text = archiver::utf16_to_gbk(archiver::utf8_to_utf16(joined));
#endif
#ifdef _WIN32
  HWND owner = as_window ? make_watch_window() : nullptr;
  const ULONGLONG started = GetTickCount64();
  watch.last_ms = owner ? started : 0;
  SevenZipSetOwnerWindowEx(owner, on_progress);
#else
  SevenZipSetOwnerWindowEx(nullptr, on_progress);
#endif
  char message[message_size] = {};
  const int result = SevenZip(nullptr, text.c_str(), message, sizeof(message));
  std::fflush(stdout);
#ifdef _WIN32
  if (owner) {
    const ULONGLONG now = GetTickCount64();
    watch.longest_gap_ms = std::max(watch.longest_gap_ms, now - watch.last_ms);
    std::fprintf(stderr, "window: %lu messages, %lu ticks in %llu ms, longest gap %llu ms\n", watch.messages,
                 watch.ticks, now - started, watch.longest_gap_ms);
    DestroyWindow(owner);
  }
#endif
  if (result != 0) std::fprintf(stderr, "result %d: %s\n", result, message);
  return result;
}
