#pragma once
// The wizard's process-wide state: the finish page's check boxes, what a Yes to the close
// question does before the program ends, and whether a progress tick is running. One
// object, made at start-up and bound for the window's handlers.
#include <functional>
#include <vector>

#include "platform/state_binding.h"
#include "platform/ui/unit.h"

struct WizardState {
  // Element n - 1 is the copy made for finish option n; rebuilt by each show_finish_page.
  std::vector<UnitId> finish_option_boxes;
  std::function<void()> quit_cleanup;  // register_quit_cleanup
  bool progress_tick_running = false;
};

using WizardStateBinding = StateBinding<WizardState>;

// The bound object.
WizardState& wizard_state();
