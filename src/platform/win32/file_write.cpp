/*
 * Writes a whole buffer to an open handle in pieces of at most 64 MiB, looping until every byte is
 * out. A failed write or one that writes nothing returns false.
 */
#include <windows.h>

#include <algorithm>

#include "platform/own_file.h"

namespace {

// WriteFile takes 32-bit counts.
constexpr std::size_t write_piece_size = 1u << 26;

}  // namespace

bool write_file_bytes(const FileHandle& handle, const Bytes& data) {
  if (!handle.is_valid()) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const auto wanted = static_cast<DWORD>(std::min(write_piece_size, data.size() - done));
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle.raw()), data.data() + done, wanted, &written, nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}
