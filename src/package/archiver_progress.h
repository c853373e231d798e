#pragma once
// Turns the archiver library's callbacks into calls of the caller's progress handler.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/bytes.h"

// Destination file name (valid during the call only) and percent.
using ExtractProgressHandler = std::function<void(const Text& dest_name, std::int32_t percent)>;

// The library's callback carries nothing of the caller's, so the handler of the run in
// progress waits here, in the bound PackageState (archiver_call_state() is a view into
// it). It keeps the last run's handler until the next run replaces it.
struct ArchiverCallState {
  ExtractProgressHandler progress_handler;
  // A run is in the library; the window's messages may be dispatched meanwhile.
  bool running = false;
  // Set during a run: every further callback asks the library to stop. Cleared when the
  // next run starts.
  bool stop_requested = false;
};
ArchiverCallState& archiver_call_state();

// During a run: the library stops at its next report (the file it is writing is not
// left half-written) and the run ends early. False when no run is in progress.
bool request_archiver_stop();

// Layout of the library's extracting-information record, as far as it is read.
constexpr std::size_t extracting_info_file_size_offset = 0;
constexpr std::size_t extracting_info_written_size_offset = 4;
constexpr std::size_t extracting_info_dest_name_offset = 524;
constexpr std::size_t extracting_info_name_capacity = 513;
constexpr std::uint32_t archiver_state_end = 2;

std::int64_t read_unsigned_dword(std::uint32_t value);

// Truncated toward zero; values beyond the int32 range give its nearest end.
std::int32_t percent_to_int32(double percent);

// State 2: the handler gets the empty name and 100. Any other state: the record's
// destination name and written/size x 100, truncated (0 for size 0). 1 continues; 0, the
// stop, once stop_requested is set: the handler still hears of every report, since the
// library's reports name files that may stand on disk.
std::int32_t handle_archiver_progress(std::uintptr_t window, std::uint32_t message, std::uint32_t state,
                                      const void* record);
