#pragma once
// The property numbers of each unit kind, mapped onto the fields of a unit.
#include <optional>

#include "platform/ui/unit_kind.h"

// Every kind has these four.
constexpr int property_left = 0;
constexpr int property_top = 1;
constexpr int property_width = 2;
constexpr int property_height = 3;

enum class UnitField {
  left, top, width, height,
  visible, caption, ticked, display_flag,
  picture,        // picture, background picture, or the window's icon
  skin, position, argb_colour,
  repaint,        // writing asks for a repaint; nothing is stored
  period, mouse_pointer, window_state,
};

// The field a property number of this kind stands for; none for a number the kind lacks.
std::optional<UnitField> unit_field_of(UnitKind kind, int property);

// The property number of a field of this kind; -1 when the kind has no such property.
int unit_property_of(UnitKind kind, UnitField field);
