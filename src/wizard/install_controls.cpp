/*
 * Copies the package's settings into named units of the window. Each function is a short run of
 * property writes through the local write helper, which looks a unit up by name, and nothing is
 * kept between calls.
 */
#include "wizard/install_controls.h"

#include "package/data_ini_texts.h"
#include "platform/text.h"
#include "platform/text_values.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/unit_property.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr std::size_t default_shortcut_count = 3;

void write(const Text& unit, int property, const PropertyValue& value) {
  write_unit_property(unit_named(unit), property, value);
}

}  // namespace

void show_install_settings(const InstallSettings& settings) {
  write(directory_field_name, edit_text_property, settings.install_path);
  // Without licence text the box is moved, not hidden or unticked, so its template tick stays and
  // licence_accepted still reads true.
  if (settings.licence_text.empty()) {
    write(licence_box_name, property_left, std::int64_t{out_of_view_left});
    write(licence_label_name, property_left, std::int64_t{out_of_view_left});
  }
  write(licence_viewer_name, edit_text_property, settings.licence_text);
  write(licence_viewer_name, edit_display_property, std::int64_t{1});
}

void show_window_settings(const InstallSettings& settings, const InterfacePictures& pictures) {
  write_unit_property(window_unit, window_icon_property, pictures.window_icon);
  // No separator is added: product "App" and version "1.0" give the caption "App1.0".
  write_unit_property(window_unit, window_caption_property, settings.product_name + settings.version);
}

void tick_default_shortcuts(const Text& default_shortcuts) {
  const TextArray parts = split_text(default_shortcuts, list_separator);
  if (parts.size() != default_shortcut_count) return;
  // Parts map by position to the desktop, start menu and quick launch boxes. A part that
  // is_true_text accepts ticks its box, and any other part clears it.
  const Text* boxes[] = {&desktop_box_name, &start_menu_box_name, &quick_launch_box_name};
  for (std::size_t i = 0; i < default_shortcut_count; ++i)
    write(*boxes[i], check_ticked_property, std::int64_t{is_true_text(parts[i]) ? 1 : 0});
}

void show_background_picture(const Bytes& big_picture) {
  write(shadow_window_name, shadow_background_property, big_picture);
}
