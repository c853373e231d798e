/*
 * Reads and writes whole files given GBK paths. Data moves in pieces of at most 64 MiB, because
 * ReadFile and WriteFile count in 32-bit DWORDs. Every failure comes back as empty data or false,
 * never as an exception. A read lets other openers read, write and delete the file meanwhile; a
 * write opens it with no sharing, and first calls forget_cached_profiles before the file is
 * opened.
 */
#include <windows.h>

#include <algorithm>
#include <new>

#include "platform/files.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/profile_cache.h"
#include "platform/win32/unique_handle.h"

namespace {

// ReadFile and WriteFile take 32-bit counts; whole files move in pieces of this size.
constexpr std::size_t io_piece_size = 1u << 26;

}  // namespace

Bytes read_whole_file(const Text& path) {
  // An empty path gives empty data, just like a missing file or a read error, so callers cannot
  // tell an empty file from a failure.
  if (path.empty()) return {};
  UniqueHandle file(CreateFileW(gbk_to_wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return {};
  if (static_cast<std::uint64_t>(size.QuadPart) > Bytes().max_size()) return {};
  Bytes data;
  // A file too large to allocate gives empty data instead of letting bad_alloc escape.
  try {
    data.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const auto wanted = static_cast<DWORD>(std::min(io_piece_size, data.size() - done));
    DWORD got = 0;
    if (!ReadFile(file.get(), data.data() + done, wanted, &got, nullptr)) return {};
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  // Trims the buffer to what was actually read when the file ended early.
  data.resize(done);
  return data;
}

namespace {

bool write_all(const Text& path, const Bytes& data, DWORD disposition) {
  // An empty path fails before any cached profile is dropped.
  if (path.empty()) return false;
  forget_cached_profiles();
  // CREATE_ALWAYS truncates an existing file, while CREATE_NEW fails when the file already exists.
  UniqueHandle file(CreateFileW(gbk_to_wide(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const auto wanted = static_cast<DWORD>(std::min(io_piece_size, data.size() - done));
    DWORD written = 0;
    // A zero-byte write counts as failure so the loop cannot spin forever; a failure part-way
    // leaves the file partly written.
    if (!WriteFile(file.get(), data.data() + done, wanted, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

bool write_whole_file(const Text& path, const Bytes& data) { return write_all(path, data, CREATE_ALWAYS); }

bool write_new_file(const Text& path, const Bytes& data) { return write_all(path, data, CREATE_NEW); }
