#include "engine/install_interruptions.h"

#include "package/archiver_progress.h"

namespace {

bool& install_running() {
  static bool running = false;
  return running;
}

}  // namespace

InstallInProgress::InstallInProgress() : entered_(!install_running()) { install_running() = true; }

InstallInProgress::~InstallInProgress() {
  if (entered_) install_running() = false;
}

// Only the install's run dispatches window messages while it works, so a close question
// during a run is always the install's.
bool request_install_cancel() { return request_archiver_stop(); }

bool install_cancel_requested() { return archiver_call_state().stop_requested; }
