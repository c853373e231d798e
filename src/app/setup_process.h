#pragma once
// Everything the program keeps for its whole run: one state object per layer and the
// engine's view of the window. Made when the run starts, handed down from here, and bound
// for the calls that reach a layer from outside our code (the window procedure, the
// archiver's callback, the exit routine). The exit routine releases its records; the
// object itself lives until the process ends.
#include "engine/engine_state.h"
#include "package/package_state.h"
#include "platform/ui/window_units_state.h"
#include "wizard/window_view.h"
#include "wizard/wizard_state.h"

struct SetupProcess {
  WindowUnitsState window;
  PackageState package;
  EngineState engine;
  WizardState wizard;
  WindowView view;  // the engine's one view of the window

  WindowUnitsStateBinding window_binding{window};
  PackageStateBinding package_binding{package};
  EngineStateBinding engine_binding{engine};
  WizardStateBinding wizard_binding{wizard};
};
