/*
 * Maps each kind's property numbers onto unit fields with small constant tables, one per kind,
 * plus one shared table for the four place properties. Both lookups search the shared table first
 * and then the kind's own. So numbers 0 to 3 mean the same field for every kind, and a kind table
 * cannot change them.
 */
#include "platform/ui/unit_property.h"

#include <span>
#include <utility>

namespace {

using Entry = std::pair<int, UnitField>;

// Numbers are per kind: 8 is the caption here, but the position of a progress bar and the period
// of a timer. Likewise 10 ticks a check box but sets an edit box's display flag.
constexpr Entry window_properties[] = {{5, UnitField::visible}, {7, UnitField::mouse_pointer}, {8, UnitField::caption},
              {18, UnitField::window_state}, {20, UnitField::picture}};
constexpr Entry shadow_window_properties[] = {{9, UnitField::argb_colour}, {12, UnitField::picture}, {13, UnitField::repaint}};
constexpr Entry button_properties[] = {{8, UnitField::caption}, {9, UnitField::skin}, {12, UnitField::visible}};
constexpr Entry label_properties[] = {{8, UnitField::caption}, {15, UnitField::visible}};
constexpr Entry edit_box_properties[] = {{8, UnitField::caption}, {10, UnitField::display_flag}, {21, UnitField::visible}};
constexpr Entry check_box_properties[] = {{8, UnitField::caption}, {10, UnitField::ticked}, {14, UnitField::visible}};
constexpr Entry group_panel_properties[] = {{16, UnitField::visible}};
constexpr Entry super_button_properties[] = {{15, UnitField::picture}, {19, UnitField::visible}};
constexpr Entry progress_bar_properties[] = {{8, UnitField::position}, {12, UnitField::skin}, {13, UnitField::visible}};
constexpr Entry picture_box_properties[] = {{12, UnitField::picture}, {14, UnitField::visible}};
constexpr Entry group_box_properties[] = {{5, UnitField::visible}, {8, UnitField::caption}};
constexpr Entry tab_control_properties[] = {{5, UnitField::visible}};
constexpr Entry timer_properties[] = {{8, UnitField::period}};

std::span<const Entry> kind_properties(UnitKind kind) {
  switch (kind) {
    case UnitKind::window:
      return window_properties;
    case UnitKind::shadow_window:
      return shadow_window_properties;
    case UnitKind::button:
      return button_properties;
    case UnitKind::label:
      return label_properties;
    case UnitKind::edit_box:
      return edit_box_properties;
    case UnitKind::check_box:
      return check_box_properties;
    case UnitKind::group_panel:
      return group_panel_properties;
    case UnitKind::super_button:
      return super_button_properties;
    case UnitKind::progress_bar:
      return progress_bar_properties;
    case UnitKind::picture_box:
      return picture_box_properties;
    case UnitKind::group_box:
      return group_box_properties;
    case UnitKind::tab_control:
      return tab_control_properties;
    case UnitKind::timer:
      return timer_properties;
    // A picture button has no table of its own, so only the four place properties resolve for it.
    case UnitKind::picture_button:
      return {};
  }
  // Reached only for a value outside the enumerators, which then gets no kind properties.
  return {};
}

constexpr Entry place_properties[] = {{property_left, UnitField::left},
                                      {property_top, UnitField::top},
                                      {property_width, UnitField::width},
                                      {property_height, UnitField::height}};

}  // namespace

std::optional<UnitField> unit_field_of(UnitKind kind, int property) {
  for (const Entry& entry : place_properties) {
    if (entry.first == property) return entry.second;
  }
  for (const Entry& entry : kind_properties(kind)) {
    if (entry.first == property) return entry.second;
  }
  return std::nullopt;
}

// The reverse search returns the first number mapped to the field. A window's caption gives 8,
// while a shadow window, which has no caption entry, gives -1.
int unit_property_of(UnitKind kind, UnitField field) {
  for (const Entry& entry : place_properties) {
    if (entry.second == field) return entry.first;
  }
  for (const Entry& entry : kind_properties(kind)) {
    if (entry.second == field) return entry.first;
  }
  return -1;
}
