/*
 * Pending events are handled before the window state is read, so a minimise waiting in the queue
 * already counts when the text is dropped.
 */
#include "wizard/status_line.h"

#include "platform/ui/property_numbers.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_texts.h"

void show_status_text(const Text& text) {
  user_dialogs().process_events();
  if (property_as_int(read_unit_property(window_unit, window_state_property)) == window_state_minimised) return;
  write_unit_property(unit_named(status_line_name), label_caption_property, text);
}
