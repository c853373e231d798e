#pragma once
// The window runtime's unit operations as the system calls them, over the one
// window's model. Units are addressed by the number the model gives them.
#include "platform/ui/unit_model.h"

UnitId unit_named(const Text& name);

bool write_unit_property(UnitId unit, int property, const PropertyValue& value);
PropertyValue read_unit_property(UnitId unit, int property);

// Finds the existing units of exactly this kind name whose names begin with the
// prefix (GBK bytes, case-sensitive) and keeps them for found_unit; gives their count.
int find_units(const Text& kind_name, const Text& name_prefix);
int found_unit_count();
// The n-th found unit, 1-based; no_unit outside the found range.
UnitId found_unit(int n);

UnitId copy_unit(UnitId template_unit);
bool destroy_unit(UnitId unit);
void redraw_unit(UnitId unit);
// Draws every change on screen now: a redraw only marks the window for the next paint,
// which would wait for the message loop.
void paint_window_now();
// Brings the window to the front.
void activate_window();
