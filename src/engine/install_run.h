#pragma once
// One install, from the install button's click to the finish page: what its steps read
// and write, built by the click's handler and handed to each step, so that a step's
// signature says what it depends on.
#include "engine/install_outcome.h"
#include "engine/install_view.h"
#include "package/install_settings.h"
#include "package/setup_state.h"

struct InstallRun {
  InstallView& view;
  // The package's settings, install_path as chosen on page 2.
  InstallSettings& settings;
  SetupState& state;
  InstallOutcome& outcome;
};
