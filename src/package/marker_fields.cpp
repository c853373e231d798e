#include "package/marker_fields.h"

#include "package/marker_search.h"
#include "package/package_texts.h"
#include "platform/own_file.h"
#include "platform/program.h"

namespace {

constexpr int read_access = 1;
constexpr int share_read_write = 3;
const Bytes marker_terminator{0x01};

class OpenFileChunks : public ChunkSource {
 public:
  OpenFileChunks(const FileHandle& file, std::int64_t size) : file_(file), size_(size) {}
  std::int64_t size() override { return size_; }
  Bytes read_at(std::int64_t offset, std::int64_t count) override {
    if (count <= 0) return {};
    move_file_pointer(file_, 0, offset);
    return read_file_bytes(file_, count);
  }

 private:
  const FileHandle& file_;
  std::int64_t size_;
};

}  // namespace

Bytes read_file_section_between_markers(const Text& path, const Bytes& start_marker,
                                        const Bytes& end_marker) {
  if (start_marker.empty() || end_marker.empty()) return {};
  FileHandle file = open_file_wide(path, read_access, share_read_write);
  if (!file.is_valid()) return {};
  std::int64_t size = get_file_size(file);
  // A file still being written may read as empty for a moment; the wait is bounded so
  // that a truly empty file cannot hang the program.
  for (int attempt = 0; size == 0 && attempt < empty_file_attempts; ++attempt) {
    close_file_handle(file);
    file = open_file_wide(path, read_access, share_read_write);
    if (!file.is_valid()) return {};
    size = get_file_size(file);
    if (size == 0) sleep_ms(empty_file_wait_ms);
  }
  if (size == 0) return {};
  OpenFileChunks chunks(file, size);
  return find_section_between_markers(chunks, concat_bytes({&start_marker, &marker_terminator}),
                                      concat_bytes({&end_marker, &marker_terminator}));
}

Text read_package_mode(const Text& path) {
  return to_text(read_file_section_between_markers(path, to_bytes(config_field_start_marker),
                                                   to_bytes(config_field_end_marker)));
}
