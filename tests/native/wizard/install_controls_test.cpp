/*
 * Checks the functions that copy install settings, default shortcut choices and window settings
 * into the controls of a freshly built window template. The read helper looks up a unit by name
 * and reads one numbered property, so expectations compare raw property values through the
 * property_as_ converters. Unit names are held as byte strings spelled the way the template names
 * its units. Each test builds the template again before checking, so no expectation depends on an
 * earlier test's writes.
 */
#include <gtest/gtest.h>

#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "settings_reader_fixture.h"
#include "support/fresh_process_state.h"
#include "wizard/install_controls.h"
#include "wizard/window_template.h"

namespace install_controls_test {

class InstallControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { build_window_template(); }
  // Members are built before SetUp runs, so fresh state is already bound when
  // build_window_template fills it.
  FreshProcessState state;
  static PropertyValue read(const Text& unit, int property) { return read_unit_property(unit_named(unit), property); }
};

const Text directory_field = "\xb6\xfe_\xb1\xe0\xbc\xad\xbf\xf2_\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";  // 二_编辑框_安装位置
const Text licence_viewer = "\xd0\xed\xbf\xc9_\xb1\xe0\xbc\xad\xbf\xf2" "EX1";  // 许可_编辑框EX1
const Text licence_box = "\xd2\xbb_\xd1\xa1\xd4\xf1\xbf\xf2_\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 一_选择框_许可协议
const Text licence_label = "\xd2\xbb_\xb1\xea\xc7\xa9_\xd0\xed\xbf\xc9\xd0\xad\xd2\xe9";  // 一_标签_许可协议
const Text boxes[] = {
    "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xd7\xc0\xc3\xe6\xbf\xec\xbd\xdd\xb7\xbd\xca\xbd",  // 二_选择框_桌面快捷方式
    "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xbf\xaa\xca\xbc\xb2\xcb\xb5\xa5",                  // 二_选择框_开始菜单
    "\xb6\xfe_\xd1\xa1\xd4\xf1\xbf\xf2_\xbf\xec\xcb\xd9\xc6\xf4\xb6\xaf\xc0\xb8",          // 二_选择框_快速启动栏
};

TEST_F(InstallControlsTest, ALicenceIsShownAndItsBoxStaysInPlace) {
  // Read before show_install_settings, so equality afterwards proves the box did not move. The
  // inequality proves it had not already been moved out of view.
  const std::int64_t box_left = property_as_int(read(licence_box, property_left));
  InstallSettings settings;
  settings.install_path = "D:\\Apps\\Tool";
  settings.licence_text = "Terms";
  show_install_settings(settings);
  EXPECT_EQ(property_as_text(read(directory_field, edit_text_property)), "D:\\Apps\\Tool");
  EXPECT_EQ(property_as_text(read(licence_viewer, edit_text_property)), "Terms");
  EXPECT_TRUE(property_as_bool(read(licence_viewer, edit_display_property)));
  EXPECT_EQ(property_as_int(read(licence_box, property_left)), box_left);
  EXPECT_NE(box_left, out_of_view_left);
}

TEST_F(InstallControlsTest, WithoutLicenceBoxAndLabelLeaveTheViewStillTicked) {
  const bool ticked = property_as_bool(read(licence_box, check_ticked_property));
  // Empty settings move the licence box and label to out_of_view_left without clearing the box's
  // tick, which the template sets. The viewer is left empty but still displayed.
  show_install_settings(InstallSettings{});
  EXPECT_EQ(property_as_int(read(licence_box, property_left)), out_of_view_left);
  EXPECT_EQ(property_as_int(read(licence_label, property_left)), out_of_view_left);
  EXPECT_EQ(property_as_bool(read(licence_box, check_ticked_property)), ticked);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(property_as_text(read(licence_viewer, edit_text_property)), "");
  EXPECT_TRUE(property_as_bool(read(licence_viewer, edit_display_property)));
}

// The shortcut setting text and the tick expected afterwards on the desktop, start menu and quick
// launch boxes.
struct TickCase {
  Text setting;
  bool desktop, start_menu, quick_launch;
};

TEST_F(InstallControlsTest, DefaultShortcutsNeedExactlyThreeParts) {
  // Only text that splits into exactly three parts on the separator c changes the boxes, one part
  // per box in order. A part equal to z ticks its box and any other part, empty included, clears
  // it: c+c+z gives the parts "", "", z and so false, false, true.
  const Text c = gbk::comma, z = gbk::zhen, j = gbk::jia, s = gbk::shi;
  // The template ticks all three boxes.
  const TickCase cases[] = {
      {z + c + j + c + z, true, false, true},
      {s + c + s + c + s, false, false, false},
      {z + "," + j + "," + z, true, true, true},      // ASCII commas: one part
      {z + c + j, true, true, true},                  // two parts
      {z + c + j + c + z + c + j, true, true, true},  // four parts
      {"", true, true, true},
      {c + c, true, true, true},                      // a trailing separator adds no part
      {c + c + z, false, false, true},
  };
  for (const TickCase& t : cases) {
    // Rebuilt per case, so each setting starts from three ticked boxes.
    build_window_template();
    tick_default_shortcuts(t.setting);
    EXPECT_EQ(property_as_bool(read(boxes[0], check_ticked_property)), t.desktop) << t.setting;
    EXPECT_EQ(property_as_bool(read(boxes[1], check_ticked_property)), t.start_menu) << t.setting;
    EXPECT_EQ(property_as_bool(read(boxes[2], check_ticked_property)), t.quick_launch) << t.setting;
  }
}

TEST_F(InstallControlsTest, CaptionIsNameThenVersionWithoutSeparator) {
  InstallSettings settings;
  // Product name and version join with nothing between them. The window icon bytes go to the
  // window's icon property, and the big picture goes to the shadow background property of the unit
  // named in the last check.
  settings.product_name = "\xb0\xb2\xd7\xb0";  // 安装
  settings.version = "2.5";
  InterfacePictures pictures;
  pictures.window_icon = {0, 0, 1, 0};
  pictures.big_picture = {0xff, 0xd8};
  show_window_settings(settings, pictures);
  show_background_picture(pictures.big_picture);
  EXPECT_EQ(property_as_text(read_unit_property(window_unit, window_caption_property)), "\xb0\xb2\xd7\xb0" "2.5");
  EXPECT_EQ(property_as_bytes(read_unit_property(window_unit, window_icon_property)), pictures.window_icon);
  EXPECT_EQ(property_as_bytes(read("\xb4\xb0\xbf\xda" "EX1", shadow_background_property)), pictures.big_picture);
}

}  // namespace
