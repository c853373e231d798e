/*
 * Checks how wizard pages show and hide units. show_wizard_page(n) toggles the units of page n and
 * of the other pages, while the licence view and units of no page keep their state.
 * set_prefix_controls_visible picks units by a page character at the start of their names.
 * all_visibility snapshots the visible flag of every live unit id below unit_limit, so a test can
 * compare the whole window before and after a call. MakeArgbColour checks the colour packing whose
 * grey case matches the surface colour set by the initial layout.
 */
#include <map>
#include <vector>

#include "wizard_fixture.h"
#include "wizard/wizard_pages.h"

namespace pages_test {

const std::vector<Text> page1_units = {install_button_name, licence_label_name, licence_box_name,
                                       custom_install_button_name};
const std::vector<Text> page2_units = {directory_label_name, directory_field_name, desktop_box_name,
                                       start_menu_box_name,  quick_launch_box_name, browse_button_name,
                                       page2_install_button_name, back_button_name};
const std::vector<Text> page3_units = {status_line_name, progress_bar_name, install_picture_name};
const std::vector<Text> page4_units = {finish_button_name};
const std::vector<Text> licence_units = {licence_viewer_name, licence_back_button_name};
// Units of no page: a page change never touches them.
const std::vector<Text> pageless_units = {shadow_window_name, info_label_name, uninstall_done_button_name,
                                          finish_box_template_name, page_panel_name, minimise_button_name,
                                          close_button_name, licence_group_name, page_holder_name,
                                          progress_timer_name};

// Ids with no unit, such as destroyed ones, are skipped, so the map holds only units that exist.
std::map<UnitId, bool> all_visibility() {
  std::map<UnitId, bool> seen;
  for (UnitId id = 0; id < unit_model().unit_limit(); ++id) {
    if (const Unit* unit = unit_model().unit(id)) seen[id] = unit->visible;
  }
  return seen;
}

class Pages : public WizardWindow {
 protected:
  // Reports the group label and the unit name, so a failure names the exact unit out of place.
  void expect_all(const std::vector<Text>& names, bool shown, const char* what) {
    for (const Text& name : names) EXPECT_EQ(visible(name), shown) << what << " unit " << name;
  }
};

TEST_F(Pages, AfterTheInitialLayoutOnlyPageOneIsVisible) {
  init_wizard_ui();
  expect_all(page1_units, true, "page 1");
  expect_all(page2_units, false, "page 2");
  expect_all(page3_units, false, "page 3");
  expect_all(page4_units, false, "page 4");
  expect_all(licence_units, false, "licence view");
}

TEST_F(Pages, TheInitialLayoutColoursTheSurfaceAndPlacesThePagePanel) {
  init_wizard_ui();
  // 0x64808080 is grey 0x808080 at alpha 100 (0x64), the same value as the grey case of
  // MakeArgbColour below.
  EXPECT_EQ(unit(shadow_window_name).argb_colour, 0x64808080u);
  const Unit& panel = unit(page_panel_name);
  EXPECT_EQ(panel.left, -10);
  EXPECT_EQ(panel.top, 13);
  EXPECT_EQ(panel.width, 600);
  EXPECT_EQ(panel.height, 182);
}

// Going from page two back to one and forward again checks that each step hides the previous page
// and not only shows the next.
TEST_F(Pages, PagesTwoThreeAndFourInTurnShowAndHideExactlyTheirUnits) {
  init_wizard_ui();
  show_wizard_page(2);
  expect_all(page1_units, false, "page 1");
  expect_all(page2_units, true, "page 2");
  show_wizard_page(1);
  expect_all(page1_units, true, "page 1");
  expect_all(page2_units, false, "page 2");
  show_wizard_page(2);
  show_wizard_page(3);
  expect_all(page1_units, false, "page 1");
  expect_all(page2_units, false, "page 2");
  expect_all(page3_units, true, "page 3");
  expect_all(page4_units, false, "page 4");
  show_wizard_page(4);
  expect_all(page3_units, false, "page 3");
  expect_all(page4_units, true, "page 4");
}

// Page three is shown straight from page one here, so hiding page two's already hidden units must
// also do no harm.
TEST_F(Pages, PageThreeHidesBothEarlierPagesWhicheverWasShowing) {
  init_wizard_ui();
  show_wizard_page(3);
  expect_all(page1_units, false, "page 1");
  expect_all(page2_units, false, "page 2");
}

// Page 2 is shown first, so the snapshot holds a mixed state that any stray toggle for 0, 5, -1 or
// 100 would change.
TEST_F(Pages, PageNumbersOutsideOneToFourChangeNothing) {
  init_wizard_ui();
  show_wizard_page(2);
  const auto before = all_visibility();
  for (int page : {0, 5, -1, 100}) {
    show_wizard_page(page);
    EXPECT_EQ(all_visibility(), before) << "page " << page;
  }
}

TEST_F(Pages, UnitsWithoutAPageCharacterKeepTheirStateThroughEveryPageChange) {
  init_wizard_ui();
  // Put each in the state opposite to its stored one, so any toggle would show.
  for (const Text& name : pageless_units) unit_model().write_field(unit_named(name), UnitField::visible, std::int64_t{!visible(name)});
  std::map<Text, bool> before;
  for (const Text& name : pageless_units) before[name] = visible(name);
  // Ends on page 1 again, so the return trip is covered as well.
  for (int page : {1, 2, 3, 4, 1}) {
    show_wizard_page(page);
    for (const Text& name : pageless_units) EXPECT_EQ(visible(name), before[name]) << name << " on page " << page;
  }
}

TEST_F(Pages, AFinishBoxCopyThatIsHiddenStaysHiddenOnPageFour) {
  // The copy is made without init_wizard_ui; page four must not show it.
  const UnitId copy = copy_unit(unit_named(finish_box_template_name));
  show_wizard_page(3);
  show_wizard_page(4);
  EXPECT_FALSE(unit_model().unit(copy)->visible);
}

TEST_F(Pages, AUnitWithThePageCharacterOnlyFurtherOnIsNotToggled) {
  Unit later;
  // The page character follows "x" instead of leading the name, so the prefix match fails and the
  // unit stays hidden.
  later.name = "x" + page1_character;  // x一
  later.kind = UnitKind::button;
  later.parent = unit_named(page_holder_name);
  later.visible = false;
  const UnitId id = unit_model().add_unit(later);
  set_prefix_controls_visible(page1_character, true);
  EXPECT_FALSE(unit_model().unit(id)->visible);
}

TEST_F(Pages, ADestroyedUnitIsNoLongerToggled) {
  init_wizard_ui();
  // After destroying it, unit_named yields no_unit, and page three still shows its remaining units
  // instead of stopping at the missing one.
  destroy_unit(unit_named(install_picture_name));
  show_wizard_page(3);
  EXPECT_EQ(unit_named(install_picture_name), no_unit);
  EXPECT_TRUE(visible(progress_bar_name));
}

TEST_F(Pages, PictureButtonsAndTheSurfaceAreNeverFoundWhateverTheirNames) {
  // Picture buttons named with a page character are still not page units.
  Unit odd;
  // Hiding page one's prefix leaves this picture button visible although its name carries the
  // prefix.
  odd.name = page1_prefix + "odd";
  odd.kind = UnitKind::picture_button;
  const UnitId id = unit_model().add_unit(odd);
  set_prefix_controls_visible(page1_character, false);
  EXPECT_TRUE(unit_model().unit(id)->visible);
}

// Colour in 0xBBGGRR order, the alpha with a flag saying whether it was given, and the expected
// 0xAARRGGBB value.
struct ColourCase {
  std::int64_t colour;
  std::int64_t alpha;
  bool alpha_given;
  std::uint32_t argb;
};

TEST(MakeArgbColour, ReordersTheBytesAndTakesTheAlpha) {
  // 0x112233 reorders to red 0x33, green 0x22 and blue 0x11, giving 0xFF332211. An alpha that is
  // not given counts as 0xFF.
  const ColourCase cases[] = {
      {0x0000FF, 0, false, 0xFFFF0000u},   // pure red, opaque
      {0x808080, 100, true, 0x64808080u},  // grey at alpha 100
      {0x00FF00, 0, true, 0x0000FF00u},    // green, transparent
      {0xFF0000, 0x1FF, true, 0xFF0000FFu},  // blue; only the alpha's low byte counts
      {0x112233, 0, false, 0xFF332211u},
      {0x7F123456, 128, true, 0x80563412u},  // a high byte in the colour is ignored
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(make_argb_colour(c.colour, c.alpha, c.alpha_given)), c.argb)
        << std::hex << c.colour;
  }
  // The result is signed, so an alpha of 128 or more sets the top bit and the value is negative.
  EXPECT_LT(make_argb_colour(0x808080, 128, true), 0);  // negative once alpha reaches 128
}

}  // namespace
