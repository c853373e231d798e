/*
 * Owns a Win32 handle stored as an integer and closes it on destruction or move assignment. Both
 * -1 and 0 count as no handle, and release hands the value out and leaves -1 behind.
 */
#include <windows.h>

#include "platform/own_file.h"

namespace {

HANDLE as_handle(std::intptr_t raw) { return reinterpret_cast<HANDLE>(raw); }

bool is_valid_raw(std::intptr_t raw) { return raw != -1 && raw != 0; }

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (is_valid_raw(raw_)) CloseHandle(as_handle(raw_));
    raw_ = other.release();
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (is_valid_raw(raw_)) CloseHandle(as_handle(raw_));
}

bool FileHandle::is_valid() const { return is_valid_raw(raw_); }

std::intptr_t FileHandle::release() {
  const std::intptr_t raw = raw_;
  raw_ = -1;
  return raw;
}

// Returns 1 when a held handle closed, 0 when none was held or closing failed; the object holds no
// handle afterwards either way.
int close_file_handle(FileHandle& handle) {
  if (!handle.is_valid()) return 0;
  return CloseHandle(as_handle(handle.release())) ? 1 : 0;
}
