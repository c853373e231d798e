// A run on a worker thread: the callbacks are those of a run on the calling thread, all on
// the calling thread and in order; the caller's own work is dispatched while it runs; a
// stop from the callback ends it without a half-written file and with every file on disk
// named in a callback; a run started from the caller's work is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "archive_test_support.h"
#include "command/extracting_info.h"
#include "command/sevenzip_exports.h"
#include "command/sevenzip_runner.h"
#include "core/text_codec.h"

namespace archiver_test {
namespace worker_run_test {

using namespace std::chrono_literals;

// The caller's side as a test sees it: what it was asked to wait, and its own work.
class TestPump final : public archiver::CallerPump {
 public:
  void wake() override {
    const std::lock_guard lock(mutex_);
    woken_ = true;
    woken_changed_.notify_all();
  }
  void wait(std::chrono::milliseconds max_wait) override {
    on_caller_thread();
    longest_wait = std::max(longest_wait, max_wait);
    ++waits;
    {
      std::unique_lock lock(mutex_);
      woken_changed_.wait_for(lock, max_wait, [this] { return woken_; });
      woken_ = false;
    }
    dispatch_pending();
  }
  void dispatch_pending() override {
    on_caller_thread();
    ++dispatches;
    if (work) work();
  }

  std::function<void()> work;  // the caller's own work, run at each dispatch
  std::chrono::milliseconds longest_wait{0};
  int waits = 0;
  int dispatches = 0;
  bool off_thread = false;

 private:
  void on_caller_thread() {
    if (std::this_thread::get_id() != caller_) off_thread = true;
  }
  const std::thread::id caller_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable woken_changed_;
  bool woken_ = false;
};

struct Call {
  unsigned state;
  std::uint32_t file_size;
  std::uint32_t written;
  std::string dest;
  bool operator==(const Call&) const = default;
};

// What the callback saw, and how it answers.
struct Recorder {
  std::vector<Call> calls;
  std::vector<int> dispatches_at;  // the pump's dispatch count at each call
  std::thread::id expected_thread = std::this_thread::get_id();
  bool off_thread = false;
  std::size_t stop_at = 0;  // 0: never
  std::chrono::milliseconds delay{0};
  TestPump* pump = nullptr;
};
Recorder* active_recorder = nullptr;

int record_call(void*, unsigned, unsigned state, void* record) {
  Recorder& r = *active_recorder;
  const auto* info = static_cast<const archiver::ExtractingInfo*>(record);
  if (std::this_thread::get_id() != r.expected_thread) r.off_thread = true;
  r.calls.push_back({state, info->file_size, info->written_size, std::string(info->dest_name)});
  r.dispatches_at.push_back(r.pump ? r.pump->dispatches : 0);
  if (r.delay.count() > 0) std::this_thread::sleep_for(r.delay);
  return r.stop_at == 0 || r.calls.size() < r.stop_at;
}

std::string gbk_of(const std::string& utf8) { return archiver::utf16_to_gbk(archiver::utf8_to_utf16(utf8)); }

int run_on_worker(const std::string& command_utf8, TestPump& pump, const archiver::WorkerRunLimits& limits = {}) {
  const std::string gbk = gbk_of(command_utf8);
  char message[128];
  return archiver::run_sevenzip_command(gbk.c_str(), message, sizeof(message), pump, limits);
}

class WorkerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    active_recorder = &recorder;
    SevenZipSetOwnerWindowEx(nullptr, record_call);
  }
  void TearDown() override {
    SevenZipSetOwnerWindowEx(nullptr, nullptr);
    active_recorder = nullptr;
  }
  Recorder recorder;
};

// Big files reported every MiB, many small ones (the whole-file writer), a solid block,
// an empty file and a folder.
void make_source(const fs::path& root) {
  make_mixed_tree(root);
  write_file(root / "big" / "one.bin", text_bytes(3 << 20, 11));
  write_file(root / "big" / "two.bin", text_bytes((2 << 20) + 17, 12));
  for (int i = 0; i < 300; ++i) write_file(root / "many" / (std::to_string(i) + ".txt"), text_bytes(200, i));
}

// Enough for a run with a few hundred reports.
void make_small_source(const fs::path& root) {
  make_mixed_tree(root);
  for (int i = 0; i < 300; ++i) write_file(root / "many" / (std::to_string(i) + ".txt"), text_bytes(200, i));
}

std::set<std::string> named_files(const std::vector<Call>& calls) {
  std::set<std::string> names;
  for (const Call& c : calls) {
    if (c.state == archiver::state_progress) names.insert(c.dest);
  }
  return names;
}

struct LimitsCase {
  const char* name;
  archiver::WorkerRunLimits limits;
};
const LimitsCase limits_cases[] = {
    {"defaults", {}},
    {"one_record_queue", {std::chrono::milliseconds(50), std::chrono::milliseconds(20), 1}},
    {"short_queue", {std::chrono::milliseconds(5), std::chrono::milliseconds(1), 7}},
};

TEST_F(WorkerRun, GivesTheCallbacksOfARunOnTheCallingThreadAllOnTheCallingThread) {
  TempDir dir;
  make_source(dir / "src");
  for (const char* switches : {"-ms=on -mx=1", "-ms=off -mx=1"}) {
    const fs::path archive = make_7z(dir / "src", dir / (std::string("t") + switches + ".7z"), switches);
    recorder.calls.clear();
    ASSERT_EQ(0, sevenzip(caller_command('x', archive, dir / "here", "")));
    const std::vector<Call> here = recorder.calls;
    const std::string here_tree = describe_tree(dir / "here");
    for (const LimitsCase& c : limits_cases) {
      SCOPED_TRACE(std::string(switches) + " " + c.name);
      const fs::path out = dir / (std::string("out") + switches + c.name);
      recorder.calls.clear();
      TestPump pump;
      recorder.pump = &pump;
      EXPECT_EQ(0, run_on_worker(caller_command('x', archive, out, ""), pump, c.limits));
      recorder.pump = nullptr;
      EXPECT_FALSE(recorder.off_thread) << "a callback came on another thread";
      EXPECT_FALSE(pump.off_thread) << "the pump was used from another thread";
      // The same reports, with the destinations of this run.
      std::vector<Call> expected = here;
      for (Call& call : expected) {
        if (call.dest.rfind(utf8_of(dir / "here"), 0) == 0)
          call.dest = utf8_of(out) + call.dest.substr(utf8_of(dir / "here").size());
      }
      EXPECT_EQ(expected, recorder.calls);
      EXPECT_EQ(here_tree, describe_tree(out));
      EXPECT_LE(pump.longest_wait, c.limits.max_wait);
      EXPECT_GE(pump.dispatches, 1);
    }
  }
}

// A slow callback: while the records pile up, the caller's work is still dispatched at
// least every slice. Each call takes at least its delay, so a slice of 20 ms allows at
// most four 5 ms calls in a row without a dispatch.
TEST_F(WorkerRun, DispatchesTheCallersWorkBetweenSlowCallbacks) {
  TempDir dir;
  for (int i = 0; i < 60; ++i) write_file(dir / "src" / (std::to_string(i) + ".bin"), random_bytes(3000, i));
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-ms=on -mx=1");
  TestPump pump;
  recorder.pump = &pump;
  recorder.delay = 5ms;
  ASSERT_EQ(0, run_on_worker(caller_command('x', archive, dir / "out", ""), pump));
  ASSERT_EQ(61u, recorder.calls.size());
  int run = 0, longest_run = 0;
  for (std::size_t i = 1; i < recorder.dispatches_at.size(); ++i) {
    run = recorder.dispatches_at[i] == recorder.dispatches_at[i - 1] ? run + 1 : 0;
    longest_run = std::max(longest_run, run);
  }
  EXPECT_LE(longest_run, 4) << "calls in a row without the caller's work dispatched";
}

struct StopCase {
  const char* name;
  std::size_t stop_at;
  std::size_t capacity;
};

TEST_F(WorkerRun, StopFromTheCallbackLeavesOnlyWholeFilesAllNamed) {
  TempDir dir;
  for (int i = 0; i < 6; ++i)
    write_file(dir / "src" / ("big" + std::to_string(i) + ".bin"), random_bytes((3 << 19) + i, 100 + i));
  for (int i = 0; i < 40; ++i) write_file(dir / "src" / "small" / (std::to_string(i) + ".txt"), text_bytes(100, i));
  const StopCase cases[] = {
      {"first_report", 1, 1}, {"mid_file", 3, 1}, {"later", 10, 2}, {"default_queue", 2, 1024}};
  // Stored: what is checked here is the writing, not the decoding.
  for (const char* switches : {"-ms=on -mx=0", "-ms=off -mx=0"}) {
    const fs::path archive = make_7z(dir / "src", dir / (std::string("t") + switches + ".7z"), switches);
    for (const StopCase& c : cases) {
      SCOPED_TRACE(std::string(switches) + " " + c.name);
      const fs::path out = dir / (std::string("out") + switches + c.name);
      recorder.calls.clear();
      recorder.stop_at = c.stop_at;
      TestPump pump;
      const int result = run_on_worker(caller_command('x', archive, out, ""), pump,
                                       {std::chrono::milliseconds(50), std::chrono::milliseconds(20), c.capacity});
      ASSERT_FALSE(recorder.calls.empty());
      EXPECT_EQ(archiver::state_end, recorder.calls.back().state);
      const std::set<std::string> named = named_files(recorder.calls);
      std::size_t on_disk = 0;
      for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        ++on_disk;
        const fs::path relative = fs::relative(e.path(), out);
        EXPECT_EQ(read_file(dir / "src" / relative), read_file(e.path())) << relative << " is not whole";
        EXPECT_TRUE(named.count(utf8_of(e.path()))) << relative << " was written but never named";
      }
      if (c.capacity <= 2) {
        // The worker is at most a few reports ahead: the stop reached it early.
        EXPECT_EQ(archiver::result_cancelled, result);
        EXPECT_LT(on_disk, 46u);
      } else {
        EXPECT_TRUE(result == archiver::result_cancelled || result == archiver::result_ok) << result;
      }
    }
  }
}

// A run started from the caller's work, as a click during an extraction might: refused
// at once, without a callback, and the running one goes on untouched.
TEST_F(WorkerRun, RunStartedFromTheCallersWorkIsRefused) {
  TempDir dir;
  make_small_source(dir / "src");
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-ms=on -mx=1");
  TestPump pump;
  std::vector<int> nested_results;
  pump.work = [&] {
    if (nested_results.size() >= 3) return;
    const std::size_t calls_before = recorder.calls.size();
    nested_results.push_back(sevenzip(caller_command('x', archive, dir / "nested", "")));
    EXPECT_EQ(calls_before, recorder.calls.size()) << "the refused run called back";
  };
  ASSERT_EQ(0, run_on_worker(caller_command('x', archive, dir / "out", ""), pump));
  ASSERT_FALSE(nested_results.empty());
  for (int result : nested_results) EXPECT_EQ(archiver::result_busy, result);
  EXPECT_FALSE(fs::exists(dir / "nested"));
  TempDir reference;
  ASSERT_EQ(0, sevenzip(caller_command('x', archive, reference.path() / "out", "")));
  EXPECT_EQ(describe_tree(reference.path() / "out"), describe_tree(dir / "out"));
}

int throw_from_callback(void*, unsigned, unsigned state, void*) {
  if (state == archiver::state_progress) throw std::runtime_error("display failed");
  return 1;
}

TEST_F(WorkerRun, CallbackThatThrowsStopsTheRunAsAnInternalError) {
  TempDir dir;
  make_small_source(dir / "src");
  const fs::path archive = make_7z(dir / "src", dir / "t.7z", "-ms=on -mx=1");
  SevenZipSetOwnerWindowEx(nullptr, throw_from_callback);
  TestPump pump;
  EXPECT_EQ(archiver::result_internal, run_on_worker(caller_command('x', archive, dir / "out", ""), pump));
}

}  // namespace
}  // namespace archiver_test
