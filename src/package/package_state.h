#pragma once
// The package's process-wide state: the record of the run, the settings, pictures and
// lists start-up loads in install mode, and the archiver bridge's call state. One object,
// made at start-up, handed down where a signature can take it and bound for the calls
// that come from outside (the archiver's callback, the window's handlers); released by
// the exit routine.
#include <vector>

#include "package/archiver_progress.h"
#include "package/finish_options.h"
#include "package/install_settings.h"
#include "package/run_command_list.h"
#include "package/setup_state.h"
#include "package/shortcut_records.h"
#include "platform/state_binding.h"

struct PackageState {
  SetupState setup;
  InstallSettings settings;
  InterfacePictures pictures;
  std::vector<ShortcutRecord> shortcut_records;
  std::vector<FinishOption> finish_options;
  RunCommandList after_extract_commands;  // run after extraction
  RunCommandList uninstall_commands;      // recorded, and run at uninstall
  ArchiverCallState archiver_call;
};

using PackageStateBinding = StateBinding<PackageState>;

// The bound object; the accessors of its parts (install_settings() and the others) are
// views into it.
PackageState& package_state();
