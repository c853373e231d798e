#include "package/archiver_progress.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "package/package_state.h"

namespace {

std::uint32_t dword_at(const std::uint8_t* record, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, record + offset, sizeof value);  // the record is little-endian, as is Windows
  return value;
}

Text bounded_text_at(const std::uint8_t* record, std::size_t offset, std::size_t capacity) {
  const auto* begin = reinterpret_cast<const char*>(record + offset);
  const auto* zero = static_cast<const char*>(std::memchr(begin, 0, capacity));
  return Text(begin, zero ? static_cast<std::size_t>(zero - begin) : capacity);
}

}  // namespace

std::int32_t percent_to_int32(double percent) {
  // Converting a double outside the int32 range is undefined; a foreign library's
  // written count may exceed its size by any factor.
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  if (!(percent < highest)) return std::numeric_limits<std::int32_t>::max();  // NaN too
  if (percent < lowest) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::trunc(percent));
}

ArchiverCallState& archiver_call_state() { return package_state().archiver_call; }

bool request_archiver_stop() {
  ArchiverCallState& state = archiver_call_state();
  if (!state.running) return false;
  state.stop_requested = true;
  return true;
}

std::int64_t read_unsigned_dword(std::uint32_t value) { return static_cast<std::int64_t>(value); }

std::int32_t handle_archiver_progress(std::uintptr_t, std::uint32_t, std::uint32_t state, const void* record) {
  const ArchiverCallState& call = archiver_call_state();
  const ExtractProgressHandler& handler = call.progress_handler;
  // Read after the handler: a stop asked during this report already holds for it.
  const auto answer = [&call] {
    constexpr std::int32_t continue_run = 1;
    constexpr std::int32_t stop_run = 0;
    return call.stop_requested ? stop_run : continue_run;
  };
  if (state == archiver_state_end) {
    if (handler) handler(Text(), 100);
    return answer();
  }
  if (record == nullptr) return answer();  // the library promises a record; never crash on its word
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  const std::int64_t file_size = read_unsigned_dword(dword_at(bytes, extracting_info_file_size_offset));
  const std::int64_t written = read_unsigned_dword(dword_at(bytes, extracting_info_written_size_offset));
  const Text dest_name = bounded_text_at(bytes, extracting_info_dest_name_offset, extracting_info_name_capacity);
  const std::int32_t percent =
      file_size == 0 ? 0 : percent_to_int32(static_cast<double>(written) / static_cast<double>(file_size) * 100.0);
  if (handler) handler(dest_name, percent);
  return answer();
}
