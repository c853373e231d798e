/*
 * Keeps every unit of the window in one vector indexed by its number, reads and writes their
 * fields, and tells an attached observer of each change. Numbers are never reused: destroy only
 * marks a slot as gone, and lookups through existing skip such slots. Writes normalise values on
 * the way in: coordinates are clamped, sizes kept non-negative and position held to 0..100.
 */
#include "platform/ui/unit_model.h"

#include <algorithm>
#include <utility>

#include "platform/ui/window_units_state.h"

namespace {

constexpr std::int64_t position_min = 0;
constexpr std::int64_t position_max = 100;

// Property values are 64-bit, so a coordinate outside the 32-bit range is clamped rather than
// wrapped: 5000000000 becomes 2147483647.
int as_coordinate(const PropertyValue& value) {
  const std::int64_t number = property_as_int(value);
  return static_cast<int>(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
}

}  // namespace

// Fetches whichever WindowUnitsState the binding currently holds, so the model and the found list
// follow the binding.
WindowUnitsState& window_units_state() { return WindowUnitsStateBinding::current(); }

UnitModel& unit_model() { return window_units_state().model; }

UnitId UnitModel::add_unit(Unit unit) {
  // A later unit whose parent number is unknown or destroyed is hung on the window. The check runs
  // before the push, so a unit naming its own future number as parent also gets the window.
  if (!units_.empty() && !existing(unit.parent)) unit.parent = window_unit;
  // The first unit added becomes the window, so it never has a parent, whatever the caller passed.
  if (units_.empty()) unit.parent = no_unit;
  unit.exists = true;
  units_.push_back(std::move(unit));
  const UnitId id = static_cast<UnitId>(units_.size() - 1);
  if (observer_) observer_->unit_added(id);
  return id;
}

Unit* UnitModel::existing(UnitId id) {
  if (id < 0 || id >= unit_limit() || !units_[static_cast<std::size_t>(id)].exists) return nullptr;
  return &units_[static_cast<std::size_t>(id)];
}

const Unit* UnitModel::unit(UnitId id) const { return const_cast<UnitModel*>(this)->existing(id); }

UnitId UnitModel::unit_named(const Text& name) const {
  for (UnitId id = 0; id < unit_limit(); ++id) {
    const Unit* found = unit(id);
    if (found && found->name == name) return id;
  }
  return no_unit;
}

void UnitModel::changed(UnitId id, UnitField field) {
  if (observer_) observer_->unit_changed(id, field);
}

bool UnitModel::write_property(UnitId id, int property, const PropertyValue& value) {
  const Unit* target = unit(id);
  if (!target) return false;
  // The same number means different fields for different kinds, so the lookup goes through the
  // unit's kind. A number the kind lacks writes nothing and gives false.
  const auto field = unit_field_of(target->kind, property);
  return field && write_field(id, *field, value);
}

PropertyValue UnitModel::read_property(UnitId id, int property) const {
  const Unit* target = unit(id);
  if (!target) return std::int64_t{0};
  const auto field = unit_field_of(target->kind, property);
  if (!field) return std::int64_t{0};
  return read_field(id, *field);
}

bool UnitModel::write_field(UnitId id, UnitField field, const PropertyValue& value) {
  Unit* target = existing(id);
  if (!target) return false;
  switch (field) {
    case UnitField::left: target->left = as_coordinate(value); break;
    case UnitField::top: target->top = as_coordinate(value); break;
    case UnitField::width: target->width = std::max(0, as_coordinate(value)); break;
    case UnitField::height: target->height = std::max(0, as_coordinate(value)); break;
    case UnitField::visible: target->visible = property_as_bool(value); break;
    case UnitField::caption: target->caption = property_as_text(value); break;
    case UnitField::ticked: target->ticked = property_as_bool(value); break;
    case UnitField::display_flag: target->display_flag = property_as_bool(value); break;
    case UnitField::picture: target->picture = property_as_bytes(value); break;
    case UnitField::skin: target->skin = property_as_bytes(value); break;
    case UnitField::position:
      // Out-of-range positions are held to the ends: 150 is stored as 100 and -3 as 0.
      target->position = std::clamp(property_as_int(value), position_min, position_max);
      break;
    case UnitField::argb_colour: target->argb_colour = static_cast<std::uint32_t>(property_as_int(value)); break;
    case UnitField::repaint: break;  // nothing kept: the write itself is the request
    case UnitField::period: target->period_ms = std::max<std::int64_t>(0, property_as_int(value)); break;
    case UnitField::mouse_pointer: target->mouse_pointer = property_as_bytes(value); break;
    case UnitField::window_state: target->window_state = static_cast<int>(property_as_int(value)); break;
  }
  // Every recognised field ends here, repaint included, so the observer hears each write, even one
  // that leaves the value unchanged.
  changed(id, field);
  return true;
}

PropertyValue UnitModel::read_field(UnitId id, UnitField field) const {
  const Unit* source = unit(id);
  if (!source) return std::int64_t{0};
  switch (field) {
    case UnitField::left: return std::int64_t{source->left};
    case UnitField::top: return std::int64_t{source->top};
    case UnitField::width: return std::int64_t{source->width};
    case UnitField::height: return std::int64_t{source->height};
    case UnitField::visible: return std::int64_t{source->visible};
    case UnitField::caption: return source->caption;
    case UnitField::ticked: return std::int64_t{source->ticked};
    case UnitField::display_flag: return std::int64_t{source->display_flag};
    case UnitField::picture: return source->picture;
    case UnitField::skin: return source->skin;
    case UnitField::position: return source->position;
    // The colour is stored unsigned but read back through a signed 32-bit cast, so 0xFF000000
    // reads as -16777216.
    case UnitField::argb_colour: return std::int64_t{static_cast<std::int32_t>(source->argb_colour)};
    case UnitField::repaint: return std::int64_t{0};
    case UnitField::period: return source->period_ms;
    case UnitField::mouse_pointer: return source->mouse_pointer;
    case UnitField::window_state: return std::int64_t{source->window_state};
  }
  return std::int64_t{0};
}

std::vector<UnitId> UnitModel::find(const Text& kind_name, const Text& name_prefix) const {
  std::vector<UnitId> found;
  const auto kind = unit_kind_named(kind_name);
  if (!kind) return found;
  // Starts at 1, past the window, so the window is never in the results. An empty prefix matches
  // every name of the kind.
  for (UnitId id = 1; id < unit_limit(); ++id) {
    const Unit* candidate = unit(id);
    if (candidate && candidate->kind == *kind && candidate->name.compare(0, name_prefix.size(), name_prefix) == 0 &&
        candidate->name.size() >= name_prefix.size()) {
      found.push_back(id);
    }
  }
  return found;
}

UnitId UnitModel::copy(UnitId template_id) {
  const Unit* source = unit(template_id);
  if (!source || template_id == window_unit) return no_unit;
  // The clone keeps the template's name and handlers, so unit_named still finds the template
  // first. add_unit rechecks the clone's parent.
  Unit clone = *source;
  return add_unit(std::move(clone));
}

bool UnitModel::destroy(UnitId id) {
  Unit* target = existing(id);
  if (!target || id == window_unit) return false;
  // The unit is marked gone before its children are visited, so a parent loop cannot recurse back
  // into it. Its slot and number stay.
  target->exists = false;
  target->handlers.clear();
  if (observer_) observer_->unit_removed(id);
  // Units inside it go with it.
  for (UnitId child = 1; child < unit_limit(); ++child) {
    const Unit* inner = unit(child);
    if (inner && inner->parent == id) destroy(child);
  }
  return true;
}

void UnitModel::redraw(UnitId id) {
  if (unit(id) && observer_) observer_->unit_redrawn(id);
}

void UnitModel::paint_now() {
  if (observer_) observer_->paint_requested();
}

void UnitModel::activate() {
  if (observer_) observer_->window_activated();
}

void UnitModel::bind(UnitId id, UnitEvent event, UnitHandler handler) {
  if (Unit* target = existing(id)) target->handlers[event] = std::move(handler);
}

bool UnitModel::raise(UnitId id, UnitEvent event) {
  Unit* target = existing(id);
  if (!target) return true;
  // The tick is toggled through write_field, so the observer hears of the new state before the
  // handler runs.
  if (event == UnitEvent::click && target->kind == UnitKind::check_box) {
    write_field(id, UnitField::ticked, std::int64_t{!target->ticked});
    // Looked up again because the observer ran inside write_field and may have added units, moving
    // the vector and leaving the old pointer stale.
    target = existing(id);
  }
  const auto bound = target->handlers.find(event);
  if (bound == target->handlers.end() || !bound->second) return true;
  // A copy: the handler may rebind or destroy its own unit.
  const UnitHandler handler = bound->second;
  return handler();
}

void UnitModel::note_user_text(UnitId id, const Text& text) {
  if (Unit* target = existing(id)) target->caption = text;
}

void UnitModel::note_window_state(int state) {
  if (Unit* window = existing(window_unit)) window->window_state = state;
}

void UnitModel::clear() {
  // Only the units go; the observer stays attached, and the next add_unit makes a new window at
  // number 0.
  units_.clear();
}
