/*
 * Wraps Win32 file handles for the runtime: opening with numeric access and share codes, reading,
 * writing, seeking and closing, plus two path-based helpers that read a file's first bytes or
 * insert bytes before its contents. FileHandle owns a raw handle value in which -1 and 0 both mean
 * none, and closes it on destruction or move-assignment. Paths arrive as GBK text and are
 * converted to UTF-16 before CreateFileW. Reads and writes are bounded or split into pieces
 * because the Win32 calls take 32-bit counts.
 */
#include "platform/own_file.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <new>

#include "platform/runtime_error.h"
#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

namespace {

// Passed to fatal_runtime_error when an access or share code is out of range.
constexpr int invalid_argument_error = 9;
// Largest count a single read may take, the largest signed 32-bit value.
constexpr std::int64_t largest_single_read = 2147483647;
// The default access when no code is given: FILE_READ_DATA | FILE_WRITE_DATA.
constexpr DWORD default_access = FILE_READ_DATA | FILE_WRITE_DATA;
// No sharing: while the handle is open, other opens of the file are refused.
constexpr DWORD default_share = 0;
// WriteFile takes 32-bit counts.
constexpr std::size_t write_piece_size = 1u << 26;
// Contents are moved in pieces this size, so inserting never holds the whole file.
constexpr DWORD move_chunk_size = 1 << 20;

HANDLE as_handle(std::intptr_t raw) { return reinterpret_cast<HANDLE>(raw); }

HANDLE as_handle(const FileHandle& handle) { return as_handle(handle.raw()); }

// INVALID_HANDLE_VALUE is -1 and a null handle is 0; both count as no handle.
bool is_valid_raw(std::intptr_t raw) { return raw != -1 && raw != 0; }

// Codes 1, 2 and 3 give read, write, and both; no code gives the default, and any other code goes
// to fatal_runtime_error.
DWORD access_for_code(std::optional<int> code) {
  if (!code) return default_access;
  switch (*code) {
    case 1: return GENERIC_READ;
    case 2: return GENERIC_WRITE;
    case 3: return GENERIC_READ | GENERIC_WRITE;
    default: fatal_runtime_error(invalid_argument_error);
  }
}

// Same codes as for access, mapped to read, write, or both kinds of sharing.
DWORD share_for_code(std::optional<int> code) {
  if (!code) return default_share;
  switch (*code) {
    case 1: return FILE_SHARE_READ;
    case 2: return FILE_SHARE_WRITE;
    case 3: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: fatal_runtime_error(invalid_argument_error);
  }
}

// Moves by zero from the current spot to learn the position; -1 when the query fails.
std::int64_t current_position(HANDLE handle) {
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(handle, zero, &position, FILE_CURRENT)) return -1;
  return position.QuadPart;
}

// Loops because ReadFile may deliver fewer bytes than asked; a zero-byte read means end of file,
// so got can stay below count while the result is still true.
bool read_exactly(HANDLE handle, std::uint8_t* data, DWORD count, DWORD& got) {
  got = 0;
  while (got < count) {
    DWORD piece = 0;
    if (!ReadFile(handle, data + got, count - got, &piece, nullptr)) return false;
    if (piece == 0) break;
    got += piece;
  }
  return true;
}

// A write that reports zero bytes counts as failure, so the loop cannot spin forever.
bool write_exactly(HANDLE handle, const std::uint8_t* data, DWORD count) {
  DWORD done = 0;
  while (done < count) {
    DWORD piece = 0;
    if (!WriteFile(handle, data + done, count - done, &piece, nullptr) || piece == 0) return false;
    done += piece;
  }
  return true;
}

bool seek_to(HANDLE handle, std::int64_t offset) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  return SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN) != 0;
}

// Opens an existing file while others may still read and write it; used by the path-based helpers.
UniqueHandle open_shared(const Text& path, DWORD access) {
  return UniqueHandle(CreateFileW(gbk_to_wide(path).c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

// Self-assignment is skipped, or the handle would be closed and then taken back; otherwise the old
// handle closes before the other's is taken over.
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

// Hands over the raw value and leaves -1, so the destructor will not close it.
std::intptr_t FileHandle::release() {
  const std::intptr_t raw = raw_;
  raw_ = -1;
  return raw;
}

// The codes are checked before the path, so a bad code ends the run even for a bad path. An empty
// conversion result gives an invalid FileHandle without calling CreateFileW; a failed open yields
// -1, which is_valid reports as invalid.
FileHandle open_file_wide(const Text& path, std::optional<int> access_code,
                          std::optional<int> share_code) {
  const DWORD access = access_for_code(access_code);
  const DWORD share = share_for_code(share_code);
  const Bytes wide = convert_gbk_to_utf16(path);
  if (wide.size() < sizeof(wchar_t)) return FileHandle();
  HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(wide.data()), access, share, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return FileHandle(reinterpret_cast<std::intptr_t>(handle));
}

// Returns UTF-16 code units as bytes including the terminating zero, since length -1 counts it:
// "ab" gives 3 units, 6 bytes. Empty on failure, so even empty text gives 2 bytes.
Bytes convert_gbk_to_utf16(const Text& text) {
  const int units = MultiByteToWideChar(gbk_code_page, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  Bytes out(static_cast<std::size_t>(units) * sizeof(wchar_t), 0);
  if (MultiByteToWideChar(gbk_code_page, 0, text.c_str(), -1, reinterpret_cast<wchar_t*>(out.data()),
                          units) != units)
    return {};
  return out;
}

// Gives 0 both for an empty file and for an invalid handle or failed query.
std::int64_t get_file_size(const FileHandle& handle) {
  LARGE_INTEGER size{};
  if (!handle.is_valid() || !GetFileSizeEx(as_handle(handle), &size)) return 0;
  return size.QuadPart;
}

// A count of zero or less means the whole file; a count above the single-read limit gives nothing.
Bytes read_file_bytes(const FileHandle& handle, std::int64_t count) {
  if (!handle.is_valid()) return {};
  if (count <= 0) count = get_file_size(handle);
  if (count > largest_single_read || count <= 0) return {};
  // Never allocate more than the rest of the file: the result cannot be longer.
  const std::int64_t position = current_position(as_handle(handle));
  const std::int64_t size = get_file_size(handle);
  if (position >= 0 && size >= position) count = std::min(count, size - position);
  // At the end of the file the count is now 0, so nothing is read.
  if (count == 0) return {};
  Bytes buffer;
  // A failed allocation gives empty bytes instead of an exception.
  try {
    buffer.assign(static_cast<std::size_t>(count), 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  DWORD got = 0;
  if (!ReadFile(as_handle(handle), buffer.data(), static_cast<DWORD>(count), &got, nullptr)) return {};
  // A short read trims the buffer to what came in.
  buffer.resize(got);
  return buffer;
}

// Writes in 64 MiB pieces: 100 MiB goes as 64 then 36. A zero-byte write stops with false.
bool write_file_bytes(const FileHandle& handle, const Bytes& data) {
  if (!handle.is_valid()) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const auto wanted = static_cast<DWORD>(std::min(write_piece_size, data.size() - done));
    DWORD written = 0;
    if (!WriteFile(as_handle(handle), data.data() + done, wanted, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

// Origin 1 is from the current position, 2 from the end, any other value from the start.
void move_file_pointer(const FileHandle& handle, int origin, std::int64_t distance) {
  if (!handle.is_valid()) return;
  DWORD method = FILE_BEGIN;
  if (origin == 1) method = FILE_CURRENT;
  if (origin == 2) method = FILE_END;
  LARGE_INTEGER offset{};
  offset.QuadPart = distance;
  // A refused move (before the start) leaves the position where it was, as SetFilePointer does.
  SetFilePointerEx(as_handle(handle), offset, nullptr, method);
}

// Gives 1 on a successful close, 0 on failure or with no handle; release comes first, so the
// handle is never closed twice.
int close_file_handle(FileHandle& handle) {
  if (!handle.is_valid()) return 0;
  return CloseHandle(as_handle(handle.release())) ? 1 : 0;
}

// Reads from the start at most count bytes, capped by the file size and the single-read limit; a
// shorter file gives fewer bytes.
Bytes read_file_head(const Text& path, std::size_t count) {
  UniqueHandle file = open_shared(path, GENERIC_READ);
  if (!file || count == 0) return {};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return {};
  const auto wanted = static_cast<std::size_t>(
      std::min<std::int64_t>({size.QuadPart, static_cast<std::int64_t>(count), largest_single_read}));
  Bytes head(wanted, 0);
  DWORD got = 0;
  if (!read_exactly(file.get(), head.data(), static_cast<DWORD>(wanted), got)) return {};
  head.resize(got);
  return head;
}

// Grows the file by the length of head and puts head in front of the old contents; an empty head
// changes nothing.
bool insert_file_head(const Text& path, const Bytes& head) {
  UniqueHandle file = open_shared(path, GENERIC_READ | GENERIC_WRITE);
  if (!file) return false;
  if (head.empty()) return true;
  if (head.size() > static_cast<std::size_t>(largest_single_read)) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return false;
  const auto shift = static_cast<std::int64_t>(head.size());
  // Move the old contents back from the end towards the start, so every piece is read
  // before the shifted data can overwrite it.
  Bytes chunk(std::min<std::int64_t>(move_chunk_size, std::max<std::int64_t>(size.QuadPart, 1)));
  // The chunk is 1 MiB, or the file size if smaller, but at least 1 byte so an empty file still
  // gets a buffer.
  std::int64_t end = size.QuadPart;
  while (end > 0) {
    // With a 2.5 MiB file and a 10-byte head, the pieces [1.5, 2.5), [0.5, 1.5) and [0, 0.5) MiB
    // each move 10 bytes later, in that order.
    const std::int64_t begin = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(chunk.size()));
    const auto length = static_cast<DWORD>(end - begin);
    DWORD got = 0;
    if (!seek_to(file.get(), begin) || !read_exactly(file.get(), chunk.data(), length, got) ||
        got != length)
      return false;
    if (!seek_to(file.get(), begin + shift) || !write_exactly(file.get(), chunk.data(), length))
      return false;
    end = begin;
  }
  // Only after every old byte has moved is head written at offset 0.
  return seek_to(file.get(), 0) &&
         write_exactly(file.get(), head.data(), static_cast<DWORD>(head.size()));
}
