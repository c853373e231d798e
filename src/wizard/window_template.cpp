/*
 * Rebuilds the unit model from empty. The hidden window comes first, then its units with their
 * parents, places, captions and stored visibility and tick, and last the handlers bound by unit
 * id. Page units hang under the tab control, while the shadow window, info label, picture box,
 * timer, caption buttons and licence group hang under the window. The install and finish buttons
 * are left unbound for bind_install_buttons, which finds them by name and so must run after this.
 */
#include "wizard/window_template.h"

#include <functional>

#include "platform/ui/unit_model.h"
#include "wizard/window_handlers.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr int window_left = 50;
constexpr int window_top = 50;
constexpr int window_width = 588;
constexpr int window_height = 438;
constexpr int timer_period_ms = 100;

// "安装程序": the template's caption, until start-up names the product.
const Text stored_window_caption = "\xb0\xb2\xd7\xb0\xb3\xcc\xd0\xf2";

// The state a unit starts in. The default, used when add gets no state, is visible and unticked.
struct Stored {
  bool visible = true;
  bool ticked = false;
};
constexpr Stored hidden{false, false};
constexpr Stored ticked{true, true};
// ticked_hidden starts the licence box and the finish box template ticked but out of sight, so
// licence_accepted reads true even for a licence box that never appears.
constexpr Stored ticked_hidden{false, true};

// Copies the arguments into a Unit and returns the id that add_unit gives it. Units that need
// other fields, the caption buttons and the multi-line viewer, are built by hand.
UnitId add(UnitModel& model, const Text& name, UnitKind kind, UnitId parent, int left, int top, int width,
           int height, const Text& caption = {}, Stored stored = {}) {
  Unit unit;
  unit.name = name;
  unit.kind = kind;
  unit.parent = parent;
  unit.left = left;
  unit.top = top;
  unit.width = width;
  unit.height = height;
  unit.caption = caption;
  unit.visible = stored.visible;
  unit.ticked = stored.ticked;
  return model.add_unit(std::move(unit));
}

// The two picture buttons at the top right, 25 x 18 each.
UnitId add_caption_button(UnitModel& model, const Text& name, UnitId window, int left, UnitGlyph glyph) {
  Unit unit;
  unit.name = name;
  unit.kind = UnitKind::picture_button;
  unit.parent = window;
  unit.left = left;
  unit.top = 0;
  // Minimise at 535 and close at 560 put the pair's right edge at 585, inside the 588-wide window.
  unit.width = 25;
  unit.height = 18;
  unit.glyph = glyph;
  return model.add_unit(std::move(unit));
}

// Wraps a void handler into a UnitHandler that always returns true. Only handle_window_closing,
// which returns false to keep the window open, is bound without it.
UnitHandler plain(void (*handler)()) {
  return [handler] {
    handler();
    return true;
  };
}

}  // namespace

void build_window_template() {
  UnitModel& model = unit_model();
  model.clear();
  // The window starts hidden and has an empty name; its id is the parent of the top-level units.
  const UnitId window = add(model, Text(), UnitKind::window, no_unit, window_left, window_top, window_width,
                            window_height, stored_window_caption, hidden);

  // Drawing order is creation order: the surface and the page panel lie beneath the rest.
  add(model, shadow_window_name, UnitKind::shadow_window, window, 375, 32, 50, 50);
  const UnitId pages = add(model, page_holder_name, UnitKind::tab_control, window, 0, 264, 584, 195);
  // init_wizard_ui replaces the page panel's template place and size with -10, 13 and 600 x 182.
  add(model, page_panel_name, UnitKind::group_panel, pages, 8, 48, 41, 31);
  // The info label stays hidden until set_up_uninstall_controls shows it.
  add(model, info_label_name, UnitKind::label, window, 117, 195, 382, 61, info_label_caption, hidden);
  add(model, install_picture_name, UnitKind::picture_box, window, 184, 96, 87, 72);
  const UnitId timer = add(model, progress_timer_name, UnitKind::timer, window, 368, 112, 26, 26);
  const UnitId minimise = add_caption_button(model, minimise_button_name, window, 535, UnitGlyph::minimise);
  const UnitId close = add_caption_button(model, close_button_name, window, 560, UnitGlyph::close);

  // The install button's caption doubles as the mode flag: install_button_uninstalls compares it
  // with the uninstall caption.
  const UnitId install = add(model, install_button_name, UnitKind::button, pages, 186, 40, 220, 67, install_now_caption);
  add(model, licence_box_name, UnitKind::check_box, pages, 25, 136, 208, 24, licence_box_caption, ticked_hidden);
  // The label lies over the end of the box's row and must take its own clicks.
  const UnitId licence_label =
      add(model, licence_label_name, UnitKind::label, pages, 127, 139, 104, 24, licence_label_caption, hidden);
  const UnitId custom =
      add(model, custom_install_button_name, UnitKind::super_button, pages, 440, 136, 128, 29, custom_install_caption);
  add(model, directory_label_name, UnitKind::label, pages, 15, 28, 104, 22, directory_label_caption);
  const UnitId field = add(model, directory_field_name, UnitKind::edit_box, pages, 16, 61, 470, 32);
  add(model, desktop_box_name, UnitKind::check_box, pages, 18, 104, 120, 26, desktop_box_caption, ticked);
  add(model, start_menu_box_name, UnitKind::check_box, pages, 180, 105, 120, 26, start_menu_box_caption, ticked);
  add(model, quick_launch_box_name, UnitKind::check_box, pages, 350, 106, 120, 26, quick_launch_box_caption, ticked);
  const UnitId browse = add(model, browse_button_name, UnitKind::button, pages, 487, 61, 78, 31, browse_caption);
  add(model, page2_install_button_name, UnitKind::button, pages, 431, 141, 79, 25, install_now_caption);
  const UnitId back = add(model, back_button_name, UnitKind::button, pages, 516, 141, 50, 25, back_caption);
  add(model, status_line_name, UnitKind::label, pages, 23, 40, 532, 24, status_line_caption);
  add(model, progress_bar_name, UnitKind::progress_bar, pages, 23, 80, 532, 14);
  // apply_skin_bytes copies the finish button's skin from the install button.
  add(model, finish_button_name, UnitKind::button, pages, 388, 104, 172, 56, finish_caption);
  add(model, finish_box_template_name, UnitKind::check_box, pages, 32, 48, 296, 24, Text(), ticked_hidden);
  // Hidden until show_uninstall_completion shows it; its click ends the program.
  const UnitId done =
      add(model, uninstall_done_button_name, UnitKind::button, pages, 464, 120, 88, 32, uninstall_done_caption, hidden);

  // The licence view lies over page 1 when open, so it comes last.
  const UnitId licence_group =
      add(model, licence_group_name, UnitKind::group_box, window, 18, 44, 102, 68, licence_group_caption);
  // The viewer is built by hand because add has no multi-line field. Its template place and size
  // give way to those that handle_licence_label_click writes.
  Unit viewer;
  viewer.name = licence_viewer_name;
  viewer.kind = UnitKind::edit_box;
  viewer.parent = licence_group;
  viewer.left = 32;
  viewer.top = 32;
  viewer.width = 144;
  viewer.height = 96;
  viewer.multi_line = true;
  model.add_unit(std::move(viewer));
  // The back button's top of 350 lies outside the group's template height of 68. It falls inside
  // the group only once the group is grown to 368.
  const UnitId licence_back =
      add(model, licence_back_button_name, UnitKind::button, licence_group, 229, 350, 78, 28, licence_back_caption);

  // The timer ticks every 100 ms from the start; stop_progress_timer writes period 0 to halt it.
  model.write_field(timer, UnitField::period, std::int64_t{timer_period_ms});

  model.bind(window, UnitEvent::can_close, handle_window_closing);
  model.bind(window, UnitEvent::moved, plain(handle_window_moved));
  model.bind(timer, UnitEvent::tick, plain(handle_progress_timer));
  model.bind(install, UnitEvent::pointer_enters, plain(handle_install_button_enter));
  model.bind(install, UnitEvent::pointer_leaves, plain(handle_install_button_leave));
  model.bind(licence_label, UnitEvent::click, plain(handle_licence_label_click));
  model.bind(licence_label, UnitEvent::pointer_enters, plain(handle_licence_label_enter));
  model.bind(licence_label, UnitEvent::pointer_leaves, plain(handle_licence_label_leave));
  model.bind(custom, UnitEvent::click, plain(handle_custom_install_click));
  model.bind(field, UnitEvent::pointer_enters, plain(handle_path_edit_enter));
  model.bind(field, UnitEvent::pointer_leaves, plain(handle_path_edit_leave));
  model.bind(browse, UnitEvent::click, plain(handle_browse_click));
  model.bind(back, UnitEvent::click, plain(handle_back_click));
  model.bind(licence_back, UnitEvent::click, plain(handle_licence_back_click));
  model.bind(done, UnitEvent::click, plain(handle_uninstall_done_click));
  model.bind(close, UnitEvent::click, plain(handle_close_click));
  model.bind(minimise, UnitEvent::click, plain(handle_minimise_click));
  // The install and finish buttons are bound by bind_install_buttons.
}
