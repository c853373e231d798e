/*
 * Builds and shows the finish page. Each show clears the list of option boxes and, unless the
 * extraction failed, makes one copy of the template check box per finish option, stacked 26 pixels
 * apart from top 48. The copies are stored by index in the wizard state, which lets each box be
 * paired with its option by position. The template itself is hidden once the page is shown, so
 * only the copies remain on it.
 */
#include "wizard/finish_page.h"

#include "engine/install_outcome.h"
#include "package/finish_options.h"
#include "package/install_settings.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/unit_property.h"
#include "platform/ui/window_units.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_state.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr int first_box_top = 48;
constexpr int box_spacing = 26;

}  // namespace

std::vector<UnitId>& finish_option_boxes() { return wizard_state().finish_option_boxes; }

void add_finish_option_box(const Text& title, bool show, int n) {
  const UnitId box = copy_unit(unit_named(finish_box_template_name));
  std::vector<UnitId>& boxes = finish_option_boxes();
  // The list grows with no_unit entries so any n can be filled. Example: n = 3 on an empty list
  // makes three entries and sets the third.
  if (static_cast<int>(boxes.size()) < n) boxes.resize(static_cast<std::size_t>(n), no_unit);
  boxes[static_cast<std::size_t>(n - 1)] = box;
  // Example: n = 3 gives a top of 48 + 26 * 2 = 100.
  write_unit_property(box, property_top, std::int64_t{first_box_top + box_spacing * (n - 1)});
  // show is stored as 1 or 0.
  write_unit_property(box, check_visible_property, std::int64_t{show});
  write_unit_property(box, check_caption_property, title);
}

void show_finish_page() {
  activate_window();
  const bool failed = install_outcome().extraction_failed;
  std::vector<UnitId>& boxes = finish_option_boxes();
  boxes.clear();
  // Nothing to run or open after a failed extraction: the targets may not exist.
  if (!failed) {
    const std::vector<FinishOption>& options = finish_options();
    // Sized up front, so add_finish_option_box only fills existing slots.
    boxes.assign(options.size(), no_unit);
    for (std::size_t i = 0; i < options.size(); ++i)
      add_finish_option_box(options[i].title, options[i].show, static_cast<int>(i) + 1);
  }
  show_wizard_page(finish_page);
  const InstallSettings& settings = install_settings();
  const UnitId label = unit_named(info_label_name);
  write_unit_property(label, label_visible_property, std::int64_t{1});
  // The label reads the completion or failure text, then the product name, a space and the
  // version.
  write_unit_property(label, label_caption_property,
                      (failed ? install_failed_text : installed_text) + settings.product_name + " " + settings.version);
  // The template is hidden last, after the page has been shown.
  write_unit_property(unit_named(finish_box_template_name), check_visible_property, std::int64_t{0});
}
