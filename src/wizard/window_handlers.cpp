// The handlers that are one call each.
#include "wizard/window_handlers.h"

#include "platform/ui/property_numbers.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

// Moving the window redraws only the shadow window unit.
void handle_window_moved() { redraw_unit(unit_named(shadow_window_name)); }

// Minimising goes through the window state property, the same one show_status_text reads to drop
// texts.
void handle_minimise_click() {
  write_unit_property(window_unit, window_state_property, std::int64_t{window_state_minimised});
}

void handle_uninstall_done_click() { end_program(); }

void handle_custom_install_click() { show_wizard_page(directory_page); }

void handle_back_click() { show_wizard_page(first_page); }
