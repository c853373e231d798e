#pragma once
// The progress of the extraction or the removal that is running: written by the engine,
// mirrored into the window by the wizard's timer.
#include <cstdint>

#include "platform/bytes.h"

struct ExtractProgress {
  Text status_text;
  std::int64_t percent = 0;
};

// The process-wide instance.
ExtractProgress& extract_progress();
