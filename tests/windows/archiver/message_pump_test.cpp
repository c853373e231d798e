// SevenZip with an owner window of the calling thread: every callback on the calling
// thread, before SevenZip returns, while the thread's messages and timers go on being
// handled; without an owner window nothing is dispatched behind the caller's back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive_test_files.h"
#include "command/extracting_info.h"
#include "command/message_pump_win32.h"
#include "command/sevenzip_exports.h"
#include "command/sevenzip_runner.h"
#include "core/text_codec.h"
#include "hand_archive.h"

namespace archiver_test {
namespace message_pump_test {

constexpr UINT message_posted_before = WM_APP + 1;
constexpr UINT message_posted_from_callback = WM_APP + 2;
// Only WM_TIMER messages with this id are recorded.
constexpr UINT_PTR timer_id = 7;
constexpr int file_count = 40;
// Forty files with a 5 ms sleep per report make the extraction last at least 200 ms. That is
// twenty periods of the 10 ms timer.
constexpr DWORD callback_delay_ms = 5;

// What happened, in order: callbacks and handled messages.
struct Event {
  // inside_call copies PumpRun::inside_call at the moment the event is recorded. It tells whether
  // the event happened during the call under test or after it.
  enum Kind { callback, end, posted_before, posted_from_callback, timer } kind;
  bool inside_call;
};

struct PumpRun {
  std::vector<Event> events;
  // True only while the call under test runs. It is set either by run_sevenzip or by the test
  // itself.
  bool inside_call = false;
  // Set by on_progress if any report arrives on a thread other than thread.
  bool off_thread = false;
  // With 3, the first two reports return TRUE and the third returns FALSE.
  std::size_t stop_at = 0;  // 0: never
  // Taken when the fixture is built, that is, on the test's own thread.
  DWORD thread = GetCurrentThreadId();
  HWND window = nullptr;
  // The dest_name of every non-end report, later compared with the files found on disk.
  std::vector<std::string> named;
};
// Global because the window procedure and the progress callback get no pointer to the run. SetUp
// sets it and TearDown clears it.
PumpRun* current_run = nullptr;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages that arrive while no run is set, such as those sent during window destruction, are
  // passed on without being recorded.
  if (current_run) {
    const bool inside = current_run->inside_call;
    if (message == message_posted_before) current_run->events.push_back({Event::posted_before, inside});
    if (message == message_posted_from_callback) current_run->events.push_back({Event::posted_from_callback, inside});
    if (message == WM_TIMER && wparam == timer_id) current_run->events.push_back({Event::timer, inside});
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

BOOL WINAPI on_progress(HWND, UINT, UINT state, LPVOID record) {
  PumpRun& run = *current_run;
  if (GetCurrentThreadId() != run.thread) run.off_thread = true;
  // Computed before this report is added, so it is true only for the first non-end report.
  const bool first = run.events.empty() || std::none_of(run.events.begin(), run.events.end(), [](const Event& e) {
                       return e.kind == Event::callback;
                     });
  // The end report is recorded and always answered with TRUE. It names no file and does not count
  // toward stop_at.
  if (state == archiver::state_end) {
    run.events.push_back({Event::end, run.inside_call});
    return TRUE;
  }
  run.events.push_back({Event::callback, run.inside_call});
  run.named.emplace_back(static_cast<const archiver::ExtractingInfo*>(record)->dest_name);
  // One message is posted to the owner window during the run, so the test can see when it gets
  // handled.
  if (first) PostMessageW(run.window, message_posted_from_callback, 0, 0);
  // Slow enough that the whole run lasts a good many timer periods.
  Sleep(callback_delay_ms);
  std::size_t calls = 0;
  for (const Event& e : run.events) calls += e.kind == Event::callback;
  // This report is included in the count. With stop_at 3, calls is 1 and 2 on the first two
  // reports (TRUE) and 3 on the third (FALSE).
  return run.stop_at == 0 || calls < run.stop_at;
}

class MessageWindow {
 public:
  MessageWindow() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"ArchiverPumpTestWindow";
    // Registration fails when the class already exists. The result is ignored, and the window is
    // still created from the existing class.
    RegisterClassW(&window_class);
    // A hidden, parentless popup of the test thread, so its posted messages and timer ticks go
    // through that thread's queue.
    handle_ = CreateWindowExW(0, window_class.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              window_class.hInstance, nullptr);
  }
  ~MessageWindow() {
    if (handle_) DestroyWindow(handle_);
  }
  // Not copyable, so no two objects can destroy the same window.
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;
  HWND handle() const { return handle_; }

 private:
  HWND handle_ = nullptr;
};

std::string file_name(int index) {
  // Appended piece by piece: GCC 12 warns falsely on a chain of string additions.
  std::string name = "f";
  name += std::to_string(index);
  name += ".bin";
  return name;
}

// 70000 bytes of one letter. Index 27 gives 'b', the same letter as index 1.
std::string file_data(int index) { return std::string(70000, char('a' + index % 26)); }

std::vector<HandEntry> many_files() {
  std::vector<HandEntry> entries;
  for (int i = 0; i < file_count; ++i) entries.push_back({archiver::utf8_to_utf16(file_name(i)), file_data(i)});
  return entries;
}

int run_sevenzip(const std::string& command_utf8) {
  // SevenZip takes its command line in GBK, so the UTF-8 text goes through UTF-16 on the way to
  // GBK.
  const std::string gbk = archiver::utf16_to_gbk(archiver::utf8_to_utf16(command_utf8));
  char message[128];
  // Every event recorded between these two assignments is marked as inside the call.
  current_run->inside_call = true;
  const int result = SevenZip(nullptr, gbk.c_str(), message, sizeof(message));
  current_run->inside_call = false;
  return result;
}

// Messages still in the queue after the call are handled now, outside it.
void drain_messages() {
  // A null window filter takes messages for every window of the thread, thread messages included.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

class OwnerWindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.handle());
    run.window = window.handle();
    current_run = &run;
    // Written fresh for each test into the fixture's own temporary folder.
    write_file(dir / "t.7z", make_hand_archive(many_files()));
  }
  void TearDown() override {
    // The timer is killed before the drain so no tick comes after it. The owner is then reset so
    // no later call uses a window that is about to be destroyed.
    KillTimer(window.handle(), timer_id);
    drain_messages();
    SevenZipSetOwnerWindowEx(nullptr, nullptr);
    // From here on the window procedure records nothing, including messages sent while the window
    // is being destroyed.
    current_run = nullptr;
  }
  std::size_t count(Event::Kind kind, bool inside) const {
    std::size_t n = 0;
    // Counts the events of one kind recorded with the given inside flag.
    for (const Event& e : run.events) n += e.kind == kind && e.inside_call == inside;
    return n;
  }
  // Index of the first and last event of a kind, or npos.
  std::size_t first(Event::Kind kind) const {
    for (std::size_t i = 0; i < run.events.size(); ++i)
      if (run.events[i].kind == kind) return i;
    return std::string::npos;
  }

  MessageWindow window;
  PumpRun run;
  TempDir dir;
};

TEST_F(OwnerWindowRun, OwnerWindowKeepsItsMessagesFlowingWhileCallbacksStayOnTheCallingThread) {
  // The owner and callback are set, a message is posted and the timer is started, all before the
  // call begins.
  SevenZipSetOwnerWindowEx(window.handle(), on_progress);
  PostMessageW(window.handle(), message_posted_before, 0, 0);
  ASSERT_TRUE(SetTimer(window.handle(), timer_id, 10, nullptr));
  ASSERT_EQ(0, run_sevenzip(caller_command('x', dir / "t.7z", dir / "out", "")));
  drain_messages();

  EXPECT_FALSE(run.off_thread) << "a callback came on another thread";
  EXPECT_EQ(std::size_t(file_count), count(Event::callback, true));
  EXPECT_EQ(1u, count(Event::end, true));
  std::vector<Event::Kind> callbacks;
  for (const Event& e : run.events)
    if (e.kind == Event::callback || e.kind == Event::end) callbacks.push_back(e.kind);
  ASSERT_FALSE(callbacks.empty());
  EXPECT_EQ(Event::end, callbacks.back()) << "the end state is the last callback";
  // Each posted message counts only if it was handled while inside_call was true, that is,
  // dispatched during the SevenZip call.
  EXPECT_EQ(1u, count(Event::posted_before, true)) << "the message posted before the call waited for its end";
  EXPECT_EQ(1u, count(Event::posted_from_callback, true)) << "posted during the run, handled after it";
  // Timer ticks between the first and the last report: the thread's messages were
  // handled while the extraction was going on, not only before or after it.
  std::size_t last_callback = 0;
  // Ends at the index of the last non-end report.
  for (std::size_t i = 0; i < run.events.size(); ++i)
    if (run.events[i].kind == Event::callback) last_callback = i;
  std::size_t ticks_between = 0;
  // Only ticks recorded strictly between the first and the last report are counted.
  for (std::size_t i = first(Event::callback); i < last_callback; ++i) ticks_between += run.events[i].kind == Event::timer;
  EXPECT_GE(ticks_between, 2u) << "the run lasted over " << file_count * callback_delay_ms << " ms";
  // Besides the ordering checks, every file must come out whole.
  for (int i = 0; i < file_count; ++i) EXPECT_EQ(file_data(i), read_file(dir / "out" / file_name(i)));
}

TEST_F(OwnerWindowRun, WithoutAnOwnerWindowNothingIsDispatchedDuringTheCall) {
  // The same callback as before, but with a null owner window.
  SevenZipSetOwnerWindowEx(nullptr, on_progress);
  PostMessageW(window.handle(), message_posted_before, 0, 0);
  ASSERT_TRUE(SetTimer(window.handle(), timer_id, 10, nullptr));
  ASSERT_EQ(0, run_sevenzip(caller_command('x', dir / "t.7z", dir / "out", "")));
  // None of the three kinds may be handled while inside_call is true.
  EXPECT_EQ(0u, count(Event::posted_before, true));
  EXPECT_EQ(0u, count(Event::timer, true));
  EXPECT_EQ(0u, count(Event::posted_from_callback, true));
  drain_messages();
  // Only the drain after the call handles the message that was posted before it.
  EXPECT_EQ(1u, count(Event::posted_before, false)) << "the caller's message was left for the caller";
  EXPECT_FALSE(run.off_thread);
}

// With a queue of one record the worker is never more than a report or two ahead, so the
// stop reaches it before the end.
TEST_F(OwnerWindowRun, StopFromTheCallbackEndsTheRunWithWholeFilesOnly) {
  SevenZipSetOwnerWindowEx(window.handle(), on_progress);
  // The third report answers FALSE.
  run.stop_at = 3;
  const std::string command =
      archiver::utf16_to_gbk(archiver::utf8_to_utf16(caller_command('x', dir / "t.7z", dir / "out", "")));
  // The pump is built here and handed straight to run_sevenzip_command instead of going through
  // SevenZip.
  archiver::MessagePump pump;
  ASSERT_TRUE(pump.ready());
  char message[128];
  // Set by hand because run_sevenzip is not used on this path.
  run.inside_call = true;
  const int result = archiver::run_sevenzip_command(command.c_str(), message, sizeof(message), pump,
                                                    {std::chrono::milliseconds(50), std::chrono::milliseconds(20), 1});
  run.inside_call = false;
  EXPECT_EQ(archiver::result_cancelled, result);
  // Even after a stop, the end state is the last report.
  EXPECT_EQ(Event::end, run.events.back().kind);
  std::size_t on_disk = 0;
  for (const auto& e : fs::directory_iterator(dir / "out")) {
    ++on_disk;
    const std::string name = utf8_of(e.path().filename());
    // A name like f12.bin gives stoi of "12.bin", which stops at the dot and yields 12.
    const int index = std::stoi(name.substr(1));
    EXPECT_EQ(file_data(index), read_file(e.path())) << name << " is not whole";
    // Each file found on disk must match, in full path, one of the names given in the reports.
    EXPECT_NE(std::find(run.named.begin(), run.named.end(), utf8_of(e.path())), run.named.end())
        << name << " was written but never named";
  }
  // Fewer than all 40 files shows that the stop took effect before the end.
  EXPECT_LT(on_disk, std::size_t(file_count));
}

// A posted quit request met during the run belongs to the caller's own loop.
TEST_F(OwnerWindowRun, QuitRequestDuringTheRunIsLeftForTheCallersLoop) {
  SevenZipSetOwnerWindowEx(window.handle(), on_progress);
  // WM_QUIT with exit code 3 is already pending on the thread when the call starts.
  PostQuitMessage(3);
  ASSERT_EQ(0, run_sevenzip(caller_command('x', dir / "t.7z", dir / "out", "")));
  MSG message{};
  // The quit request is still in the queue after the call, with its code unchanged.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(3u, message.wParam);
}

}  // namespace
}  // namespace archiver_test
