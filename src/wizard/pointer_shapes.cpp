// The pointer over the install button, the licence label and the directory field. The
// pointer belongs to the whole window, so leaving any of them gives the arrow back.
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "wizard/window_handlers.h"

namespace {

void set_window_pointer(int pointer) {
  write_unit_property(window_unit, window_pointer_property, Bytes{static_cast<std::uint8_t>(pointer)});
}

}  // namespace

void handle_install_button_enter() { set_window_pointer(pointer_hand); }
void handle_install_button_leave() { set_window_pointer(pointer_arrow); }
void handle_licence_label_enter() { set_window_pointer(pointer_hand); }
void handle_licence_label_leave() { set_window_pointer(pointer_arrow); }
void handle_path_edit_enter() { set_window_pointer(pointer_i_beam); }
void handle_path_edit_leave() { set_window_pointer(pointer_arrow); }
