#include "codecs/decode_threads.h"

#include <algorithm>
#include <system_error>

namespace archiver {

namespace {

// Each thread may hold a block's window and output: a 32-bit process keeps to a few,
// so that many cores cannot exhaust its address space.
constexpr std::size_t thread_ceiling = sizeof(void*) == 4 ? 4 : 64;

}  // namespace

std::size_t decode_thread_count() {
  // Asked once: the count costs a file read on Linux, and decoders start per folder.
  static const std::size_t count = [] {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores, 1, thread_ceiling);
  }();
  return count;
}

DecodeThreads::DecodeThreads(std::size_t max_threads) : max_threads_(max_threads) {
  threads_.reserve(max_threads_);  // starting a thread then never moves the others
}

DecodeThreads::~DecodeThreads() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool DecodeThreads::post(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  jobs_.push_back(std::move(job));
  if (idle_ < jobs_.size() && threads_.size() < max_threads_) {
    try {
      threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Out of threads: the ones running take the job in turn, or the caller does.
      if (threads_.empty()) {
        jobs_.pop_back();
        return false;
      }
    }
  }
  lock.unlock();
  wake_.notify_one();
  return true;
}

void DecodeThreads::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    try {
      job();
    } catch (...) {
      // Jobs report their own errors; nothing may end the process from here.
    }
    job = nullptr;  // what the job holds goes before the next wait
    lock.lock();
  }
}

}  // namespace archiver
