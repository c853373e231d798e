/*
 * Shows wizard pages by toggling every unit whose name starts with a page's prefix, kind by kind,
 * and prepares page 1 at start-up. Each page case hides only the pages it replaces: the finish
 * page hides page 3's units and leaves pages 1 and 2 as they are. It also converts a Windows
 * colour to the skin kit's ARGB form.
 */
#include "wizard/wizard_pages.h"

#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_texts.h"

namespace {

// Pairs a unit kind with the visibility property that kind uses, since each kind has its own.
struct PageKind {
  UnitKind kind;
  int visible_property;
};

// The kinds that pages are made of, in the order they are toggled.
constexpr PageKind page_kinds[] = {
    {UnitKind::button, button_visible_property},         {UnitKind::edit_box, edit_visible_property},
    {UnitKind::label, label_visible_property},           {UnitKind::check_box, check_visible_property},
    {UnitKind::group_panel, panel_visible_property},     {UnitKind::super_button, super_button_visible_property},
    {UnitKind::progress_bar, progress_visible_property}, {UnitKind::picture_box, picture_box_visible_property},
};

constexpr std::int64_t opaque_alpha = 255;
constexpr std::int64_t init_shadow_colour = 0x808080;
constexpr std::int64_t init_shadow_alpha = 100;

constexpr int page_panel_left = -10;
constexpr int page_panel_top = 13;
constexpr int page_panel_width = 600;
constexpr int page_panel_height = 182;

}  // namespace

void set_prefix_controls_visible(const Text& prefix, bool visible) {
  for (const PageKind& page_kind : page_kinds) {
    // found_unit reads the latest find_units results, so each kind's matches are written before
    // the next kind is searched. A count of 0 skips the kind.
    const int count = find_units(unit_kind_name(page_kind.kind), prefix);
    for (int n = 1; n <= count; ++n) {
      write_unit_property(found_unit(n), page_kind.visible_property, std::int64_t{visible});
    }
  }
}

void show_wizard_page(int page) {
  switch (page) {
    case first_page:
      set_prefix_controls_visible(page1_character, true);
      set_prefix_controls_visible(page2_character, false);
      break;
    case directory_page:
      set_prefix_controls_visible(page1_character, false);
      set_prefix_controls_visible(page2_character, true);
      break;
    case progress_page:
      // Page 3 hides pages 1 and 2, since both carry an install button that leads here.
      set_prefix_controls_visible(page2_character, false);
      set_prefix_controls_visible(page1_character, false);
      set_prefix_controls_visible(page3_character, true);
      break;
    case finish_page:
      set_prefix_controls_visible(page3_character, false);
      set_prefix_controls_visible(page4_character, true);
      break;
    default:
      break;
  }
}

std::int32_t make_argb_colour(std::int64_t colour, std::int64_t alpha, bool alpha_given) {
  // Red moves from the low byte to bits 16 to 23, and blue moves the other way. Colour 0x808080
  // with alpha 100 gives 0x64808080, the shadow colour init_wizard_ui writes. Without a given
  // alpha the top byte is 0xFF.
  const std::uint32_t a = static_cast<std::uint32_t>(alpha_given ? alpha & 0xFF : opaque_alpha);
  const std::uint32_t r = static_cast<std::uint32_t>(colour & 0xFF);
  const std::uint32_t g = static_cast<std::uint32_t>((colour >> 8) & 0xFF);
  const std::uint32_t b = static_cast<std::uint32_t>((colour >> 16) & 0xFF);
  return static_cast<std::int32_t>((a << 24) | (r << 16) | (g << 8) | b);
}

void init_wizard_ui() {
  write_unit_property(unit_named(shadow_window_name), shadow_colour_property,
                      std::int64_t{make_argb_colour(init_shadow_colour, init_shadow_alpha, true)});
  show_wizard_page(first_page);
  const UnitId panel = unit_named(page_panel_name);
  write_unit_property(panel, property_left, std::int64_t{page_panel_left});
  write_unit_property(panel, property_top, std::int64_t{page_panel_top});
  write_unit_property(panel, property_width, std::int64_t{page_panel_width});
  write_unit_property(panel, property_height, std::int64_t{page_panel_height});
  // Only pages 1 and 2 were set by show_wizard_page above; the licence, page 3 and page 4 units
  // are hidden here.
  set_prefix_controls_visible(licence_prefix, false);
  set_prefix_controls_visible(page3_prefix, false);
  set_prefix_controls_visible(page4_prefix, false);
}
