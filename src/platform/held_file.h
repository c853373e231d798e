#pragma once
// A file held open so that nobody can change, rename or delete it while it is held:
// opened for reading, shared for reading only. A program can still be started from it.
#include <cstdint>

#include "platform/bytes.h"

class HeldFile {
 public:
  explicit HeldFile(const Text& path);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // False when the file is missing or someone else holds it open for writing or deleting.
  bool is_held() const { return handle_ != 0; }
  // Every byte from the start; empty when not held or unreadable.
  Bytes read_all() const;

 private:
  std::intptr_t handle_ = 0;
};
