// Drives 7-zip32.dll (or its native twin) with one command text, as the setup program does.
//
//   archiver_driver [-q] x  "C:\a b\setup.exe" -hide -y "C:\Prod\" * -p""
//
// The command text is the arguments after the program name (and after -q) joined
// with one blank each; the quotes must reach the driver as characters, so the usual
// way is the whole text as one argument: 'x  "a.7z" -hide -y "out\" * -p""'.
// Arguments are UTF-8 natively, UTF-16 on Windows, and converted to GBK.
// Prints each callback as state<TAB>name<TAB>percent; -q prints only the last one.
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
#endif

namespace {

bool g_quiet = false;
constexpr std::size_t kMessageSize = 256;

void print_callback(unsigned state, const void* record) {
  const auto* info = static_cast<const archiver::ExtractingInfo*>(record);
  const std::string name(info->dest_name, strnlen(info->dest_name, archiver::kInfoNameSize));
  const long long percent =
      info->file_size == 0 ? 0 : static_cast<long long>(double(info->written_size) / double(info->file_size) * 100.0);
  if (g_quiet && state != archiver::kStateEnd) return;
  std::string utf8;
  try {
    utf8 = archiver::utf16_to_utf8(archiver::gbk_to_utf16(name));
  } catch (...) {
    utf8 = name;
  }
  std::printf("%u\t%s\t%lld\n", state, utf8.c_str(), percent);
}

#ifdef _WIN32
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
  if (argc > 1 && std::wcscmp(argv[1], L"-q") == 0) {
    g_quiet = true;
    first = 2;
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
constexpr int kNoLibrary = 0x7FFF;

}  // namespace

int main() {
  const std::string text = command_text();
  const ArchiverLibrary library;
  const auto SevenZip = library.get<SevenZipFunction>("SevenZip");
  const auto SevenZipSetOwnerWindowEx = library.get<SetOwnerFunction>("SevenZipSetOwnerWindowEx");
  if (!SevenZip || !SevenZipSetOwnerWindowEx) {
    std::fprintf(stderr, "cannot bind 7-zip32.dll\n");
    return kNoLibrary;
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
    g_quiet = true;
    first = 2;
  }
  std::string joined;
  for (int i = first; i < argc; ++i) {
    if (i > first) joined += ' ';
    joined += argv[i];
  }
  const std::string text = archiver::utf16_to_gbk(archiver::utf8_to_utf16(joined));
#endif
  SevenZipSetOwnerWindowEx(nullptr, on_progress);
  char message[kMessageSize] = {};
  const int result = SevenZip(nullptr, text.c_str(), message, sizeof(message));
  std::fflush(stdout);
  if (result != 0) std::fprintf(stderr, "result %d: %s\n", result, message);
  return result;
}
