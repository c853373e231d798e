#pragma once
// The engine's process-wide state: how this run's install ended, the progress the
// window's timer mirrors, the list of the files the install wrote, the uninstall run's
// state, and whether the install buttons' routine is running. One object, made at
// start-up, handed to the install and uninstall runs and bound for the window's handlers.
#include "engine/extract_progress.h"
#include "engine/install_outcome.h"
#include "engine/uninstall_state.h"
#include "platform/state_binding.h"

struct EngineState {
  InstallOutcome outcome;
  ExtractProgress progress;
  InstalledFileLog file_log;
  UninstallState uninstall;
  bool install_running = false;  // held by InstallInProgress
};

using EngineStateBinding = StateBinding<EngineState>;

// The bound object; install_outcome(), extract_progress(), installed_file_log() and
// uninstall_state() are views into it.
EngineState& engine_state();
