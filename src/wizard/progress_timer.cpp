// The timer mirrors the engine's progress into the progress page.
#include "engine/extract_progress.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "wizard/status_line.h"
#include "wizard/window_handlers.h"
#include "wizard/wizard_state.h"
#include "wizard/wizard_texts.h"

namespace {

// The engine writes the final 100 and the closing texts itself.
constexpr std::int64_t finished_percent = 100;
constexpr std::int64_t repaint_request = 0;

bool& tick_running() { return wizard_state().progress_tick_running; }

class TickMark {
 public:
  TickMark() { tick_running() = true; }
  ~TickMark() { tick_running() = false; }
  TickMark(const TickMark&) = delete;
  TickMark& operator=(const TickMark&) = delete;
};

}  // namespace

void handle_progress_timer() {
  // The status line handles events, this timer's next tick among them. A window that
  // paints slower than the timer ticks would nest tick in tick and never get back to the
  // work in progress: a tick during a tick is dropped.
  if (tick_running()) return;
  const TickMark mark;
  // Copies: the status line handles events, during which the engine may write again.
  const ExtractProgress progress = extract_progress();
  if (progress.status_text.empty() || progress.percent == finished_percent) return;
  write_unit_property(unit_named(progress_bar_name), progress_position_property, progress.percent);
  show_status_text(progress.status_text);
  write_unit_property(unit_named(shadow_window_name), shadow_repaint_property, repaint_request);
}
