/*
 * Serves byte ranges of one file to the marker searches. A file that reads as empty is closed and
 * reopened up to 50 times, 100 ms apart, so a file still being written has about five seconds to
 * show content.
 */
#include "package/file_chunks.h"
#include "platform/ignore_failure.h"
#include "platform/message_wait.h"


namespace {

constexpr int read_access = 1;
constexpr int share_read_write = 3;

}  // namespace

FileChunks::FileChunks(const Text& path) {
  file_ = open_file_wide(path, read_access, share_read_write);
  if (!file_.is_valid()) return;
  size_ = get_file_size(file_);
  // Reopening, rather than asking the same handle again, reads the size afresh; the loop stops as
  // soon as it is non-zero.
  for (int attempt = 0; size_ == 0 && attempt < empty_file_attempts; ++attempt) {
    ignore_failure(close_file_handle(file_));  // reopened right below, whatever the close gave
    file_ = open_file_wide(path, read_access, share_read_write);
    if (!file_.is_valid()) return;
    size_ = get_file_size(file_);
    // The wait comes only after an empty reading, so a file that fills on the first retry costs no
    // delay.
    if (size_ == 0) sleep_ms(empty_file_wait_ms);
  }
}

// Offsets are zero-based from the start of the file; an invalid file or a non-positive count gives
// empty bytes, which end a search.
Bytes FileChunks::read_at(std::int64_t offset, std::int64_t count) {
  if (!file_.is_valid() || count <= 0) return {};
  move_file_pointer(file_, 0, offset);
  return read_file_bytes(file_, count);
}
