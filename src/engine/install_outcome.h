#pragma once
// How the extraction of this run's install ended; read by the finish page and the exit.
#include "platform/bytes.h"

struct InstallOutcome {
  bool extraction_failed = false;
  Text archiver_message;  // the library's own reason
};

// The process-wide instance: a view into the bound EngineState (engine_state.h).
InstallOutcome& install_outcome();
