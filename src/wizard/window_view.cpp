/*
 * Implements the engine's view by reading and writing properties of units looked up by name. The
 * queries read the user's choices from the units each time, so nothing is cached. The install
 * methods hand on to the page, picture, skin and status helpers. The uninstall methods reuse the
 * install window, turning the install button into an uninstall button and the info label into the
 * page's text.
 */
#include "wizard/window_view.h"

#include "platform/ui/property_numbers.h"
#include "platform/ui/unit_property.h"
#include "platform/ui/window_units.h"
#include "wizard/finish_page.h"
#include "wizard/install_picture.h"
#include "wizard/skins.h"
#include "wizard/status_line.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr std::int64_t timer_stopped = 0;
constexpr std::int64_t shown = 1;
constexpr std::int64_t complete_percent = 100;
// Out of the window, so the button cannot be clicked a second time.
constexpr std::int64_t parked_left = 999;

bool is_ticked(const Text& box_name) {
  return property_as_bool(read_unit_property(unit_named(box_name), check_ticked_property));
}

// Reads one unit property as text; it serves the directory field and the install button caption.
Text unit_text(const Text& name, int property) { return property_as_text(read_unit_property(unit_named(name), property)); }

}  // namespace

Text WindowView::chosen_directory() { return unit_text(directory_field_name, edit_text_property); }

bool WindowView::licence_accepted() { return is_ticked(licence_box_name); }

ShortcutBoxes WindowView::chosen_shortcuts() {
  return ShortcutBoxes{is_ticked(desktop_box_name), is_ticked(start_menu_box_name), is_ticked(quick_launch_box_name)};
}

// True only after set_up_uninstall_controls has written the uninstall caption.
bool WindowView::install_button_uninstalls() {
  return unit_text(install_button_name, button_caption_property) == uninstall_now_caption;
}

void WindowView::show_install_progress(const Bytes& install_picture) { show_install_picture(install_picture); }

// A period of 0 stops the ticks that mirror the engine's progress.
void WindowView::stop_progress_timer() {
  write_unit_property(unit_named(progress_timer_name), timer_period_property, timer_stopped);
}

void WindowView::show_finish_page() { ::show_finish_page(); }

void WindowView::repaint_after_install() {
  repaint_shadow_window();
  redraw_unit(window_unit);
}

void WindowView::show_status(const Text& text) { show_status_text(text); }

void WindowView::redraw_window() { redraw_unit(window_unit); }

// The box takes the window's current caption, so after show_uninstall_page it shows the uninstall
// caption.
void WindowView::tell(const Text& message, MessageIcon icon) {
  const Text caption = property_as_text(read_unit_property(window_unit, window_caption_property));
  user_dialogs().message_box(message, caption, MessageButtons::ok, icon);
}

void WindowView::set_up_uninstall_controls() {
  // The install button is shown again after the page-1 units are hidden, so it stays visible
  // whatever prefix its name has.
  set_prefix_controls_visible(page1_prefix, false);
  const UnitId install_button = unit_named(install_button_name);
  write_unit_property(install_button, button_visible_property, shown);
  write_unit_property(install_button, button_caption_property, uninstall_now_caption);
  write_unit_property(unit_named(info_label_name), label_visible_property, shown);
}

void WindowView::show_uninstall_page(const Text& caption, const Text& info, const Bytes& background,
                                     const Text& install_directory) {
  write_unit_property(window_unit, window_caption_property, caption);
  write_unit_property(unit_named(info_label_name), label_caption_property, info);
  write_unit_property(unit_named(shadow_window_name), shadow_background_property, background);
  // The skin loads after the other writes, and the window is shown last. A non-empty install
  // directory makes load_skin read the product's skin from its uninstall key.
  load_skin(install_directory);
  write_unit_property(window_unit, window_visible_property, shown);
}

void WindowView::show_uninstall_start(const Text& info) {
  // The picture box is destroyed, as show_install_picture does when there is no picture.
  destroy_unit(unit_named(install_picture_name));
  write_unit_property(unit_named(info_label_name), label_caption_property, info);
}

void WindowView::show_uninstall_progress(const Text& status) {
  show_wizard_page(progress_page);
  write_unit_property(unit_named(install_button_name), property_left, parked_left);
  write_unit_property(unit_named(status_line_name), label_caption_property, status);
}

void WindowView::show_uninstall_completion(const Text& info, const Text& status) {
  // The bar is set to 100 here directly, because the progress timer skips writes of 100.
  write_unit_property(unit_named(progress_bar_name), progress_position_property, complete_percent);
  write_unit_property(unit_named(info_label_name), label_caption_property, info);
  write_unit_property(unit_named(uninstall_done_button_name), button_visible_property, shown);
  write_unit_property(unit_named(status_line_name), label_caption_property, status);
}
