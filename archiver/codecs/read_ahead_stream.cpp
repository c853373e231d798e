/*
 * Runs the source on a background thread that fills a fixed pool of buffers and queues them in
 * order, while the reader lends their bytes out through read_view and gives each emptied buffer
 * back to the free queue. One mutex and one condition variable guard free_, filled_, error_,
 * finished_ and stopping_; current_ and current_pos_ belong to the reader alone. A source error is
 * stored and rethrown only after the bytes read before it have been handed out. When no thread can
 * be started, every call goes straight to the source.
 */
#include "codecs/read_ahead_stream.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace archiver {
namespace {

class ReadAheadStream final : public InStream {
 public:
  ReadAheadStream(InStreamPtr source, std::size_t buffer_size, std::size_t buffers)
      : source_(std::move(source)), buffer_size_(buffer_size) {
    // The pool's size caps how many buffers the thread can fill ahead of the reader.
    for (std::size_t i = 0; i < buffers; ++i) free_.emplace_back(buffer_size);
    try {
      thread_ = std::thread([this] { fill(); });
    } catch (const std::system_error&) {
      // Read on the caller's thread instead.
    }
  }

  // stopping_ is set under the lock so that a fill() waiting for a free buffer wakes and leaves; a
  // source read already under way finishes before join() returns.
  ~ReadAheadStream() override {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  std::size_t read(std::uint8_t* out, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const auto got = read_view(out + done, size - done);
      if (got.empty()) break;
      // read_view may lend bytes from its own buffer rather than writing into out, so they are
      // copied in.
      if (got.data() != out + done) std::memcpy(out + done, got.data(), got.size());
      done += got.size();
    }
    return done;
  }

  std::span<const std::uint8_t> read_view(std::uint8_t* scratch, std::size_t size) override {
    if (!thread_.joinable()) return {scratch, source_->read(scratch, size)};
    if (size == 0) return {};
    if (current_pos_ == current_.size()) {
      if (!next_buffer()) return {};
    }
    const std::size_t n = std::min(size, current_.size() - current_pos_);
    const std::span<const std::uint8_t> lent(current_.data() + current_pos_, n);
    current_pos_ += n;
    return lent;
  }

 private:
  // Gives the emptied buffer back and takes the next filled one; false at the end.
  bool next_buffer() {
    std::unique_lock lock(mutex_);
    // Only a buffer actually taken from filled_ has capacity, so the first call has nothing to
    // give back.
    if (current_.capacity() != 0) {
      free_.push_back(std::move(current_));
      changed_.notify_all();
    }
    current_ = {};
    current_pos_ = 0;
    // Wakes when a buffer has been filled, or when fill() has ended, either normally or on an
    // error.
    changed_.wait(lock, [this] { return !filled_.empty() || finished_; });
    if (filled_.empty()) {
      if (error_) std::rethrow_exception(error_);
      return false;
    }
    current_ = std::move(filled_.front());
    filled_.pop_front();
    return !current_.empty();
  }

  void fill() {
    try {
      for (;;) {
        std::vector<std::uint8_t> buffer;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
          if (stopping_) break;
          buffer = std::move(free_.front());
          free_.pop_front();
        }
        const bool last = fill_buffer(buffer);
        {
          const std::lock_guard lock(mutex_);
          // A buffer left empty by a source that ended exactly at a boundary is dropped, not
          // queued, and the loop then ends.
          if (!buffer.empty()) filled_.push_back(std::move(buffer));
        }
        changed_.notify_all();
        if (last) break;
      }
    } catch (...) {
      const std::lock_guard lock(mutex_);
      error_ = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    changed_.notify_all();
  }

  // Fills buffer from the source; true at its end. The bytes before a break stay in the
  // buffer and go out ahead of the error, as a direct reader would have had them.
  bool fill_buffer(std::vector<std::uint8_t>& buffer) {
    buffer.resize(buffer_size_);
    std::size_t got = 0;
    try {
      while (got < buffer_size_) {
        const auto view = source_->read_view(buffer.data() + got, buffer_size_ - got);
        if (view.empty()) break;
        if (view.data() != buffer.data() + got) std::memcpy(buffer.data() + got, view.data(), view.size());
        got += view.size();
      }
    } catch (...) {
      // The bytes read before the error are queued ahead of it; fill() catches the rethrow, stores
      // it in error_ and sets finished_.
      buffer.resize(got);
      const std::lock_guard lock(mutex_);
      if (!buffer.empty()) filled_.push_back(std::move(buffer));
      throw;
    }
    buffer.resize(got);
    // A short buffer means the source returned an empty view, which is taken as its end.
    return got < buffer_size_;
  }

  InStreamPtr source_;
  const std::size_t buffer_size_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<std::uint8_t>> free_;
  std::deque<std::vector<std::uint8_t>> filled_;
  std::exception_ptr error_;
  bool finished_ = false;
  bool stopping_ = false;
  std::vector<std::uint8_t> current_;  // being handed out, on the reader's side
  std::size_t current_pos_ = 0;
  std::thread thread_;  // last: starts once the rest is in place
};

}  // namespace

InStreamPtr make_read_ahead_stream(InStreamPtr source, std::size_t buffer_size, std::size_t buffers) {
  return std::make_unique<ReadAheadStream>(std::move(source), buffer_size, buffers);
}

}  // namespace archiver
