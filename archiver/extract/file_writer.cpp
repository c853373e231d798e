#include "extract/file_writer.h"

#include <system_error>

#include "extract/named_failure.h"
#include "extract/pending_file.h"

namespace archiver {
namespace {

// Enough to keep the thread busy while the caller decodes, little memory.
constexpr std::size_t max_queued_files = 256;
constexpr std::size_t max_queued_bytes = 8u << 20;
// The thread is woken for this many files at once: a wake per file costs the caller
// about what writing the file costs.
constexpr std::size_t wake_batch = 32;

}  // namespace

void write_whole_file(const WholeFile& file) {
  PendingFile out(file.dest, file.parent);
  if (!file.data.empty()) out.file().write(file.data.data(), file.data.size());
  if (file.mtime) out.file().set_mtime(*file.mtime);
  out.commit(file.attributes);
}

FileWriter::~FileWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void FileWriter::write_one(const WholeFile& file) {
  try {
    write_whole_file(file);
  } catch (const ArchiveError& e) {
    const std::lock_guard lock(mutex_);
    const ArchiveError named = naming_path(e, file.dest);
    failures_.push_back({named.kind(), named.what()});
  } catch (...) {
    const std::lock_guard lock(mutex_);
    if (!fatal_) fatal_ = std::current_exception();
  }
}

void FileWriter::post(WholeFile file) {
  if (!thread_.joinable() && !no_thread_) {
    try {
      thread_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
      no_thread_ = true;
    }
  }
  if (no_thread_) {
    write_one(file);
    return;
  }
  std::unique_lock lock(mutex_);
  // A full queue waits until half of it is written, not for each file.
  if (queue_.size() >= max_queued_files || queued_bytes_ >= max_queued_bytes) {
    waiting_for_room_ = true;
    changed_.wait(lock, [this] { return queue_.size() <= max_queued_files / 2 && queued_bytes_ <= max_queued_bytes / 2; });
    waiting_for_room_ = false;
  }
  queued_bytes_ += file.data.size();
  queue_.push_back(std::move(file));
  const bool wake = queue_.size() >= wake_batch || queued_bytes_ >= max_queued_bytes / 2;
  lock.unlock();
  if (wake) changed_.notify_all();
}

std::vector<FileWriter::Failure> FileWriter::drain() {
  std::unique_lock lock(mutex_);
  draining_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
  draining_ = false;
  if (fatal_) {
    std::exception_ptr fatal = fatal_;
    fatal_ = nullptr;
    failures_.clear();
    std::rethrow_exception(fatal);
  }
  std::vector<Failure> failures;
  failures.swap(failures_);
  return failures;
}

void FileWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      return stopping_ || (!queue_.empty() && (draining_ || queue_.size() >= wake_batch));
    });
    // Queued files are written even when stopping: the caller counted them as done.
    if (queue_.empty()) return;
    while (!queue_.empty()) {
      WholeFile file = std::move(queue_.front());
      queue_.pop_front();
      queued_bytes_ -= file.data.size();
      busy_ = true;
      const bool room = waiting_for_room_ && queue_.size() <= max_queued_files / 2 &&
                        queued_bytes_ <= max_queued_bytes / 2;
      lock.unlock();
      if (room) changed_.notify_all();
      write_one(file);
      file = {};
      lock.lock();
      busy_ = false;
    }
    changed_.notify_all();  // a drain waits for the end
  }
}

}  // namespace archiver
