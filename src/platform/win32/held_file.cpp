/*
 * Keeps a file open for reading while the object lives, sharing only read access, so others cannot
 * write to it or delete it meanwhile. read_all can be called again and again and rereads from the
 * start each time.
 */
#include "platform/held_file.h"

#include <windows.h>

#include "platform/win32/gbk_conversion.h"

namespace {
constexpr DWORD read_piece_size = 1u << 20;
}

HeldFile::HeldFile(const Text& path) {
  const std::wstring wide = gbk_to_wide(path);
  if (wide.empty()) return;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  // handle_ is set only on success; read_all and the destructor treat 0 as no file.
  if (file != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(file);
}

HeldFile::~HeldFile() {
  if (handle_ != 0) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

Bytes HeldFile::read_all() const {
  if (handle_ == 0) return {};
  const auto file = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return {};
  Bytes data;
  for (;;) {
    const std::size_t done = data.size();
    data.resize(done + read_piece_size);
    DWORD got = 0;
    // Each pass grows the buffer by 1 MiB, reads into the new space and trims to what arrived; a
    // read of zero bytes marks the end.
    if (!ReadFile(file, data.data() + done, read_piece_size, &got, nullptr)) return {};
    data.resize(done + got);
    if (got == 0) return data;
  }
}
