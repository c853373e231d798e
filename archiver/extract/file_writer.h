#pragma once
// Small files, whole and checked, written on a thread of their own in the order given
// while the caller decodes the next ones: for many small files, creating them costs
// the system more than decoding them.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/archive_error.h"

namespace archiver {

struct WholeFile {
  std::u16string dest;
  std::u16string parent;  // exists already
  std::vector<std::uint8_t> data;
  std::optional<std::uint64_t> mtime;
  std::uint32_t attributes = 0;
};

// Writes the file under dest (over an older one), or throws ArchiveError.
void write_whole_file(const WholeFile& file);

class FileWriter {
 public:
  struct Failure {
    ErrorKind kind;
    std::string message;
  };

  FileWriter() = default;
  // Writes what is queued, then joins.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Queues the file, waiting while the queue is full; where no thread can be started,
  // writes it at once. Failures come out of drain.
  void post(WholeFile file);
  // Waits until every queued file is written; their failures, in order. Rethrows what
  // was not an ArchiveError (out of memory).
  std::vector<Failure> drain();

 private:
  void work();
  void write_one(const WholeFile& file);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<WholeFile> queue_;
  std::size_t queued_bytes_ = 0;
  bool busy_ = false;  // the thread holds a file taken from the queue
  bool stopping_ = false;
  bool draining_ = false;
  bool waiting_for_room_ = false;
  bool no_thread_ = false;
  std::vector<Failure> failures_;
  std::exception_ptr fatal_;
  std::thread thread_;
};

}  // namespace archiver
