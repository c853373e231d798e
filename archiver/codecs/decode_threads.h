#pragma once
// Threads that run decoding jobs beside the thread that reads and writes. Threads start
// as jobs come, up to a limit; destruction drops jobs not started and joins every
// thread once its running job returns, so a job must watch its owner's stop flag.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace archiver {

// Cores to decode on: at least one, even where the count is unknown.
std::size_t decode_thread_count();

class DecodeThreads {
 public:
  explicit DecodeThreads(std::size_t max_threads);
  ~DecodeThreads();
  DecodeThreads(const DecodeThreads&) = delete;
  DecodeThreads& operator=(const DecodeThreads&) = delete;

  // Queues a job that must not throw. False when no thread runs and none could be
  // started: the caller then runs the job itself.
  bool post(std::function<void()> job);

 private:
  void work();

  std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace archiver
