#pragma once
// How the extraction of this run's install ended; read by the finish page and the exit.
#include "platform/bytes.h"

// The exit code of a run whose extraction failed.
constexpr int install_failed_exit_code = 2;
// The exit code of a background install that stopped on one of its checks (no directory,
// a cancelled or wrong password): nothing was installed.
constexpr int install_refused_exit_code = 3;
// The exit code of an install the user stopped during the extraction (Yes to the close
// question): what was written stays, listed for the uninstaller. 5 as in other setup
// programs' "cancelled during the installation".
constexpr int install_cancelled_exit_code = 5;

struct InstallOutcome {
  bool extraction_failed = false;
  Text archiver_message;  // the library's own reason
};

// The process-wide instance.
InstallOutcome& install_outcome();
