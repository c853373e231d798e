#pragma once
// Every layer's state below app, fresh and bound for the holder's scope: what the
// program's start-up makes, for a test that drives the window, the package or the engine.
#include "engine/engine_state.h"
#include "package/package_state.h"
#include "platform/ui/window_units_state.h"
#include "support/fresh_state.h"
#include "wizard/wizard_state.h"

struct FreshProcessState {
  FreshState<WindowUnitsState> window;
  FreshState<PackageState> package;
  FreshState<EngineState> engine;
  FreshState<WizardState> wizard;
};
