// The licence view: the licence text over the place of page 1, and back.
#include "platform/ui/window_units.h"
#include "wizard/window_handlers.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr int viewer_left = 0;
constexpr int viewer_top = 0;
constexpr int viewer_width = 552;
constexpr int viewer_height = 350;
constexpr int group_left = 16;
constexpr int group_top = 64;
constexpr int group_width = 552;
constexpr int group_height = 368;

void place(UnitId unit, int left, int top) {
  write_unit_property(unit, property_left, std::int64_t{left});
  write_unit_property(unit, property_top, std::int64_t{top});
}

void size(UnitId unit, int width, int height) {
  write_unit_property(unit, property_width, std::int64_t{width});
  write_unit_property(unit, property_height, std::int64_t{height});
}

}  // namespace

// Swaps the page-1 units for the licence units. It then puts the viewer at the group's corner and
// the group at 16, 64, and grows both from their template sizes (group 102 x 68, viewer 144 x 96)
// to 552 x 368 and 552 x 350.
void handle_licence_label_click() {
  set_prefix_controls_visible(page1_prefix, false);
  set_prefix_controls_visible(licence_prefix, true);
  const UnitId viewer = unit_named(licence_viewer_name);
  const UnitId group = unit_named(licence_group_name);
  place(viewer, viewer_left, viewer_top);
  place(group, group_left, group_top);
  size(group, group_width, group_height);
  size(viewer, viewer_width, viewer_height);
}

// Only visibility is undone. The group keeps its enlarged place and size, which the next open
// writes again with the same values.
void handle_licence_back_click() {
  set_prefix_controls_visible(page1_prefix, true);
  set_prefix_controls_visible(licence_prefix, false);
}
