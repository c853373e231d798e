/*
 * Switches the window to the progress page. It first places the install-time picture in its box,
 * or destroys the box when the package has none, and then has the shadow window repaint and the
 * window paint at once.
 */
#include "wizard/install_picture.h"

#include "platform/ui/property_numbers.h"
#include "platform/ui/unit_property.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr std::int64_t picture_left = 1;
constexpr std::int64_t picture_top = 25;
constexpr std::int64_t picture_width = 586;
constexpr std::int64_t picture_height = 280;
constexpr std::int64_t repaint_request = 0;

}  // namespace

void repaint_shadow_window() {
  const UnitId shadow = unit_named(shadow_window_name);
  redraw_unit(shadow);
  write_unit_property(shadow, shadow_repaint_property, repaint_request);
}

void show_install_picture(const Bytes& install_picture) {
  const UnitId picture = unit_named(install_picture_name);
  if (!install_picture.empty()) {
    // The box is moved to 1, 25 and sized 586 x 280 only when it has a picture to show.
    write_unit_property(picture, property_left, picture_left);
    write_unit_property(picture, property_top, picture_top);
    write_unit_property(picture, property_width, picture_width);
    write_unit_property(picture, property_height, picture_height);
    write_unit_property(picture, picture_box_picture_property, install_picture);
    write_unit_property(picture, picture_box_visible_property, std::int64_t{1});
  } else {
    // An empty picture destroys the box instead of hiding it, the same way show_uninstall_start
    // removes it.
    destroy_unit(picture);
  }
  show_wizard_page(progress_page);
  repaint_shadow_window();
  // On screen before the extraction starts, not at the next turn of the message loop.
  paint_window_now();
}
