#pragma once
// Handle-level access to a file of any size: 64-bit sizes and positions, GBK paths
// opened as UTF-16. Used for the program's own executable, which carries its package.
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

// Owns an operating-system file handle; closes it when it goes out of scope unless
// close_file_handle already did. An invalid handle is the system's invalid value.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(std::intptr_t raw) : raw_(raw) {}
  FileHandle(FileHandle&& other) noexcept : raw_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  bool is_valid() const;
  std::intptr_t raw() const { return raw_; }
  std::intptr_t release();

 private:
  std::intptr_t raw_ = -1;  // INVALID_HANDLE_VALUE
};

// Access and share codes: 1 read / share read; 2 write / share write; 3 both / both;
// left out: FILE_READ_DATA|FILE_WRITE_DATA / no sharing. Any other code ends the
// program with error number 9. Opens existing files only.
[[nodiscard]] FileHandle open_file_wide(const Text& path, std::optional<int> access_code = std::nullopt,
                          std::optional<int> share_code = std::nullopt);

// MultiByteToWideChar with code page 936: UTF-16LE bytes including the terminating zero unit.
Bytes convert_gbk_to_utf16(const Text& text);

// GetFileSizeEx; 0 when it fails.
std::int64_t get_file_size(const FileHandle& handle);

// From the current position; count <= 0 reads to the end; count above 2,147,483,647
// gives empty without reading; a failed read gives empty.
Bytes read_file_bytes(const FileHandle& handle, std::int64_t count);

// WriteFile at the current position; false when not every byte was written.
[[nodiscard]] bool write_file_bytes(const FileHandle& handle, const Bytes& data);

// Origin 0 start, 1 current, 2 end; any other value counts as 0.
void move_file_pointer(const FileHandle& handle, int origin, std::int64_t distance);

// Nonzero on success; the handle is invalid afterwards.
[[nodiscard]] int close_file_handle(FileHandle& handle);

// The first count bytes of the file (fewer when it is shorter), opened read-shared.
Bytes read_file_head(const Text& path, std::size_t count);

// Inserts bytes at the start of the file, moving its old contents back; false on failure.
[[nodiscard]] bool insert_file_head(const Text& path, const Bytes& head);
