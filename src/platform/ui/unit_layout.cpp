/*
 * Places units in window client coordinates by adding up offsets along each parent chain. It
 * hit-tests a point against those boxes, starting from the newest unit.
 */
#include "platform/ui/unit_layout.h"

namespace {

// A parent chain longer than this is a loop, not a layout.
constexpr int parent_depth_limit = 64;

}  // namespace

UnitBox window_box(const UnitModel& model, UnitId id) {
  UnitBox box;
  const Unit* unit = model.unit(id);
  if (!unit || id == window_unit) return box;
  box.width = unit->width;
  box.height = unit->height;
  int depth = 0;
  // Each step adds one unit's own offset. For a unit at (5, 5) inside a panel at (10, 20), the box
  // lands at (15, 25). The walk stops at the window, which adds nothing.
  for (const Unit* at = unit; at && depth < parent_depth_limit; ++depth) {
    if (at == model.unit(window_unit)) break;
    box.left += at->left;
    box.top += at->top;
    at = model.unit(at->parent);
  }
  return box;
}

UnitId unit_at(const UnitModel& model, int x, int y, const std::function<bool(const Unit&)>& accepts) {
  for (UnitId id = model.unit_limit() - 1; id > window_unit; --id) {
    const Unit* unit = model.unit(id);
    if (!unit || !unit->visible || !accepts(*unit)) continue;
    if (window_box(model, id).contains(x, y)) return id;
  }
  return no_unit;
}
