#pragma once
// The window's process-wide state: its units' model and what the last find_units found.
// One object, made at start-up and bound for the window procedure and the handlers.
#include <vector>

#include "platform/state_binding.h"
#include "platform/ui/unit_model.h"

struct WindowUnitsState {
  UnitModel model;
  std::vector<UnitId> found_units;  // kept for found_unit
};

using WindowUnitsStateBinding = StateBinding<WindowUnitsState>;

// The bound object.
WindowUnitsState& window_units_state();
