#pragma once
// Where units lie in the window: places are relative to the parent's client area, so a
// unit's window place is the sum along its parents.
#include <functional>

#include "platform/ui/unit_model.h"

struct UnitBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
};

// In window client coordinates; the window itself lies at (0, 0).
UnitBox window_box(const UnitModel& model, UnitId id);

// The topmost (last created) visible unit at the point that the filter accepts; no_unit
// when none. The window itself is never hit.
UnitId unit_at(const UnitModel& model, int x, int y, const std::function<bool(const Unit&)>& accepts);
