#pragma once
// One unit of the window: the window itself or a control, as a plain record. The
// renderer draws from these fields; tests inspect them.
#include <cstdint>
#include <map>
#include <functional>

#include "platform/bytes.h"
#include "platform/ui/unit_kind.h"

// A unit's number in the model; 0 is the window, -1 names no unit.
using UnitId = int;
constexpr UnitId no_unit = -1;
constexpr UnitId window_unit = 0;

enum class UnitEvent { created, can_close, moved, tick, click, pointer_enters, pointer_leaves };

// The can-close handler's result decides whether the window may close; every other
// handler's result is ignored.
using UnitHandler = std::function<bool()>;

// Standard mouse pointers by the number the system writes as the pointer's first byte.
constexpr int pointer_arrow = 1;
constexpr int pointer_i_beam = 3;
constexpr int pointer_hand = 14;

// Window states of the window's state property.
constexpr int window_state_normal = 0;
constexpr int window_state_centred = 1;
constexpr int window_state_minimised = 2;
constexpr int window_state_maximised = 3;

struct Unit {
  Text name;
  UnitKind kind = UnitKind::label;
  UnitId parent = no_unit;  // place is relative to the parent's client area
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  Text caption;             // caption, or the text of an edit box
  bool ticked = false;
  bool display_flag = false;  // edit box: the multi-line read-only viewer look
  bool multi_line = false;    // edit box: stored as a multi-line viewer in the template
  Bytes picture;            // picture, background picture or .ico bytes, as the kind uses it
  Bytes skin;               // a skin value made by the skin kit
  std::int64_t position = 0;  // progress bar, 0 to 100
  std::uint32_t argb_colour = 0;
  std::int64_t period_ms = 0;  // timer; 0 stops it
  Bytes mouse_pointer;      // window: first byte selects the standard pointer
  int window_state = window_state_normal;
  std::map<UnitEvent, UnitHandler> handlers;
  bool exists = true;       // false once destroyed; the number is never reused
};
