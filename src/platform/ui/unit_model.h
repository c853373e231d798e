#pragma once
// The retained model of the one window and its units. Everything the system writes
// lands here first; a renderer, when one is attached, follows the changes.
#include <vector>

#include "platform/ui/property_value.h"
#include "platform/ui/unit.h"
#include "platform/ui/unit_property.h"

// What a renderer hears of the model.
class UnitObserver {
 public:
  virtual ~UnitObserver() = default;
  virtual void unit_added(UnitId) {}
  virtual void unit_changed(UnitId, UnitField) {}
  virtual void unit_removed(UnitId) {}
  virtual void unit_redrawn(UnitId) {}
  virtual void window_activated() {}
  virtual void paint_requested() {}
};

class UnitModel {
 public:
  // The first unit added is the window; later units name an existing parent.
  UnitId add_unit(Unit unit);

  // Existing units only: a destroyed or unknown number gives null.
  const Unit* unit(UnitId id) const;
  // The first existing unit of that name, byte for byte.
  UnitId unit_named(const Text& name) const;
  // Every number ever given out, destroyed ones included, in creation order.
  UnitId unit_limit() const { return static_cast<UnitId>(units_.size()); }

  // False when the unit does not exist or its kind has no such property.
  bool write_property(UnitId id, int property, const PropertyValue& value);
  // 0 when the unit does not exist or its kind has no such property.
  PropertyValue read_property(UnitId id, int property) const;
  bool write_field(UnitId id, UnitField field, const PropertyValue& value);
  PropertyValue read_field(UnitId id, UnitField field) const;

  // Existing units of exactly this kind name whose names begin with the prefix's bytes.
  std::vector<UnitId> find(const Text& kind_name, const Text& name_prefix) const;

  // A new unit like the template (kind, parent, place, look, state, events); no_unit
  // when the template does not exist or is the window.
  UnitId copy(UnitId template_id);
  bool destroy(UnitId id);
  void redraw(UnitId id);
  void activate();
  // Draws what has changed now, before the caller goes on.
  void paint_now();

  void bind(UnitId id, UnitEvent event, UnitHandler handler);
  // Runs the unit's handler for the event; true when there is none. A click on a check
  // box ticks or unticks it before its handler runs.
  bool raise(UnitId id, UnitEvent event);

  // What the user changed on screen, taken in without telling the renderer again.
  void note_user_text(UnitId id, const Text& text);
  void note_window_state(int state);

  void set_observer(UnitObserver* observer) { observer_ = observer; }
  // Drops every unit; the model is empty again (tests start from a fresh window).
  void clear();

 private:
  Unit* existing(UnitId id);
  void changed(UnitId id, UnitField field);

  std::vector<Unit> units_;
  UnitObserver* observer_ = nullptr;
};

// The one window's model: the bound WindowUnitsState's (window_units_state.h).
UnitModel& unit_model();
