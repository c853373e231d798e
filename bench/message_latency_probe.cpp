// How long the setup program's window keeps a message waiting, seen from another process:
// a message sent to a window of another thread is handled only when that thread looks at
// its queue, so the time each send takes is the gap the window was not listening.
//
//   message_latency_probe OUTPUT STOP_FILE
//
// Waits for the setup window, then sends WM_NULL every few milliseconds until STOP_FILE
// exists or the window is gone, writing one line per send to OUTPUT: the Unix time of the
// send in milliseconds and the milliseconds until it was answered. A benchmark tool.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kWindowClass[] = L"LanzhouSetupMainWindow";
constexpr DWORD kFindWaitMs = 120'000;
constexpr DWORD kSendTimeoutMs = 30'000;
constexpr DWORD kPauseMs = 5;
// 100 ns units between 1601-01-01 and 1970-01-01.
constexpr ULONGLONG kUnixEpochOffset = 116444736000000000ULL;

double unix_ms() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const ULONGLONG ticks = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return double(ticks - kUnixEpochOffset) / 10'000.0;
}

bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: message_latency_probe OUTPUT STOP_FILE\n");
    return 2;
  }
  FILE* out = _wfopen(argv[1], L"w");
  if (!out) return 2;
  HWND window = nullptr;
  const ULONGLONG find_until = GetTickCount64() + kFindWaitMs;
  while (!window && GetTickCount64() < find_until && !exists(argv[2])) {
    window = FindWindowW(kWindowClass, nullptr);
    if (!window) Sleep(20);
  }
  if (!window) {
    std::fclose(out);
    return 1;
  }
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  while (!exists(argv[2]) && IsWindow(window)) {
    const double sent = unix_ms();
    LARGE_INTEGER before{}, after{};
    QueryPerformanceCounter(&before);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &answer)) break;
    QueryPerformanceCounter(&after);
    const double took = double(after.QuadPart - before.QuadPart) * 1000.0 / double(frequency.QuadPart);
    std::fprintf(out, "%.1f %.2f\n", sent, took);
    Sleep(kPauseMs);
  }
  std::fclose(out);
  return 0;
}
