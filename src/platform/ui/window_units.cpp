/*
 * Forwards each unit operation to the bound model. The result of the last find_units is kept in
 * the bound state so later found_unit calls can read it.
 */
#include "platform/ui/window_units.h"

#include <vector>

#include "platform/ui/window_units_state.h"

namespace {

std::vector<UnitId>& found_units() { return window_units_state().found_units; }

}  // namespace

UnitId unit_named(const Text& name) { return unit_model().unit_named(name); }

bool write_unit_property(UnitId unit, int property, const PropertyValue& value) {
  return unit_model().write_property(unit, property, value);
}

PropertyValue read_unit_property(UnitId unit, int property) { return unit_model().read_property(unit, property); }

int find_units(const Text& kind_name, const Text& name_prefix) {
  // Each find replaces the previous list. The numbers are not rechecked later, so a unit destroyed
  // after the find keeps its place.
  found_units() = unit_model().find(kind_name, name_prefix);
  return found_unit_count();
}

int found_unit_count() { return static_cast<int>(found_units().size()); }

UnitId found_unit(int n) {
  // The index is 1-based: with three found, 1 gives the first, and 0 or 4 give no_unit.
  if (n < 1 || n > found_unit_count()) return no_unit;
  return found_units()[static_cast<std::size_t>(n - 1)];
}

UnitId copy_unit(UnitId template_unit) { return unit_model().copy(template_unit); }

bool destroy_unit(UnitId unit) { return unit_model().destroy(unit); }

void redraw_unit(UnitId unit) { unit_model().redraw(unit); }

void paint_window_now() { unit_model().paint_now(); }

void activate_window() { unit_model().activate(); }
