#pragma once
// One command text parsed and carried out, with its outcome as SevenZip reports it.
#include <cstdint>
#include <optional>
#include <string>

#include "extract/extractor.h"

namespace archiver {

struct CommandOutcome {
  int result = 0;  // one of the result codes of SevenZip
  std::string message = "OK";
  // The run's final counts; none when it ended before the extraction finished.
  std::optional<std::uint64_t> total_bytes;
  std::optional<std::uint64_t> written_bytes;
};

// Never throws: every failure, a throwing progress sink's included, becomes a result.
CommandOutcome execute_command(const char* command, ProgressSink* progress) noexcept;

}  // namespace archiver
