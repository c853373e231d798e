#include "engine/install_interruptions.h"

#include "engine/engine_state.h"
#include "package/archiver_progress.h"

InstallInProgress::InstallInProgress(EngineState& engine)
    : running_(engine.install_running), entered_(!running_) {
  running_ = true;
}

InstallInProgress::~InstallInProgress() {
  if (entered_) running_ = false;
}

// Only the install's run dispatches window messages while it works, so a close question
// during a run is always the install's.
bool request_install_cancel() { return request_archiver_stop(); }

bool install_cancel_requested() { return archiver_call_state().stop_requested; }
