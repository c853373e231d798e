/*
 * Tests how numbered properties that the system writes are routed, kind by kind, onto Unit fields
 * through write_property and read_property. Numbers 0 to 3 are place and size for every kind
 * tested. A number a kind lacks, or a missing unit, makes the write fail and changes nothing.
 * Progress position is clamped to the range 0 to 100. The last test covers the property_as_*
 * conversions between numbers, texts and bytes.
 */
#include <gtest/gtest.h>

#include "platform/ui/unit_model.h"

namespace unit_property_test {

// One property number of one kind, and the field it must land in; the field also chooses which
// check the test runs for that case.
struct PropertyCase {
  UnitKind kind;
  int property;
  UnitField field;
};

// The numbers the system writes, per kind, and where they must land.
const PropertyCase property_cases[] = {
    {UnitKind::window, 5, UnitField::visible},       {UnitKind::window, 7, UnitField::mouse_pointer},
    {UnitKind::window, 8, UnitField::caption},       {UnitKind::window, 18, UnitField::window_state},
    {UnitKind::window, 20, UnitField::picture},      {UnitKind::button, 8, UnitField::caption},
    {UnitKind::button, 9, UnitField::skin},          {UnitKind::button, 12, UnitField::visible},
    {UnitKind::label, 8, UnitField::caption},        {UnitKind::label, 15, UnitField::visible},
    {UnitKind::edit_box, 8, UnitField::caption},     {UnitKind::edit_box, 10, UnitField::display_flag},
    {UnitKind::edit_box, 21, UnitField::visible},    {UnitKind::check_box, 8, UnitField::caption},
    {UnitKind::check_box, 10, UnitField::ticked},    {UnitKind::check_box, 14, UnitField::visible},
    {UnitKind::group_panel, 16, UnitField::visible}, {UnitKind::super_button, 15, UnitField::picture},
    {UnitKind::super_button, 19, UnitField::visible}, {UnitKind::progress_bar, 8, UnitField::position},
    {UnitKind::progress_bar, 12, UnitField::skin},   {UnitKind::progress_bar, 13, UnitField::visible},
    {UnitKind::picture_box, 12, UnitField::picture}, {UnitKind::picture_box, 14, UnitField::visible},
    {UnitKind::shadow_window, 9, UnitField::argb_colour}, {UnitKind::shadow_window, 12, UnitField::picture},
    {UnitKind::shadow_window, 13, UnitField::repaint}, {UnitKind::timer, 8, UnitField::period},
    {UnitKind::tab_control, 5, UnitField::visible},
};

class Properties : public ::testing::Test {
 protected:
  // Adds only the window, so it takes the window_unit id and the window cases need no unit of
  // their own.
  void SetUp() override {
    Unit window;
    window.kind = UnitKind::window;
    model.add_unit(window);
  }
  UnitId add(UnitKind kind) {
    Unit unit;
    unit.kind = kind;
    // Starts hidden, so writing 1 to a visible number shows a real change and a refused write can
    // be seen to leave the field false.
    unit.visible = false;
    return model.add_unit(unit);
  }
  UnitModel model;
};

TEST_F(Properties, EachNumberOfEachKindReachesItsField) {
  for (const PropertyCase& c : property_cases) {
    SCOPED_TRACE(unit_kind_name(c.kind) + " property " + std::to_string(c.property));
    // Window cases reuse window_unit instead of adding a second window.
    const UnitId id = c.kind == UnitKind::window ? window_unit : add(c.kind);
    // The checks read the stored field through this reference after each write, and read_property
    // is only used where a read-back matters.
    const Unit& unit = *model.unit(id);
    switch (c.field) {
      case UnitField::visible:
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{1}));
        EXPECT_TRUE(unit.visible);
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{0}));
        EXPECT_FALSE(unit.visible);
        break;
      case UnitField::caption:
        // Arbitrary double-byte text, expected to be stored unchanged.
        ASSERT_TRUE(model.write_property(id, c.property, Text("\xb0\xb2\xd7\xb0")));
        EXPECT_EQ(unit.caption, "\xb0\xb2\xd7\xb0");
        break;
      case UnitField::ticked:
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{1}));
        EXPECT_TRUE(unit.ticked);
        // A ticked box reads back as 1.
        EXPECT_EQ(property_as_int(model.read_property(id, c.property)), 1);
        break;
      case UnitField::display_flag:
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{1}));
        EXPECT_TRUE(unit.display_flag);
        break;
      case UnitField::picture:
      case UnitField::skin:
      // Picture, skin and mouse pointer all take byte blobs, and each must read back unchanged and
      // sit in its own field.
      case UnitField::mouse_pointer: {
        const Bytes bytes{1, 2, 3};
        ASSERT_TRUE(model.write_property(id, c.property, bytes));
        EXPECT_EQ(property_as_bytes(model.read_property(id, c.property)), bytes);
        const Bytes& stored = c.field == UnitField::skin ? unit.skin
                              : c.field == UnitField::mouse_pointer ? unit.mouse_pointer
                                                                    : unit.picture;
        EXPECT_EQ(stored, bytes);
        break;
      }
      case UnitField::position:
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{40}));
        EXPECT_EQ(unit.position, 40);
        break;
      case UnitField::argb_colour:
        // 0x64808080 is 1686175872, which is below 2^31, so the cast keeps it positive and the
        // unsigned field must hold the same bits.
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{static_cast<std::int32_t>(0x64808080)}));
        EXPECT_EQ(unit.argb_colour, 0x64808080u);
        break;
      case UnitField::repaint:
        // Repaint stores nothing to compare against; the write only has to be accepted.
        EXPECT_TRUE(model.write_property(id, c.property, std::int64_t{0}));
        break;
      case UnitField::period:
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{0}));
        EXPECT_EQ(unit.period_ms, 0);
        break;
      case UnitField::window_state:
        ASSERT_TRUE(model.write_property(id, c.property, std::int64_t{2}));
        EXPECT_EQ(unit.window_state, 2);
        break;
      default:
        // Catches table entries added without a matching check.
        FAIL() << "no check for this field";
    }
  }
}

TEST_F(Properties, PlaceAndSizeAreNumbersZeroToThreeOfEveryKind) {
  for (UnitKind kind : {UnitKind::button, UnitKind::label, UnitKind::group_box, UnitKind::picture_button,
                        UnitKind::check_box, UnitKind::group_panel}) {
    const UnitId id = add(kind);
    // 0 is left, 1 top, 2 width and 3 height; a negative left is kept as written.
    ASSERT_TRUE(model.write_property(id, 0, std::int64_t{-10}));
    ASSERT_TRUE(model.write_property(id, 1, std::int64_t{13}));
    ASSERT_TRUE(model.write_property(id, 2, std::int64_t{600}));
    ASSERT_TRUE(model.write_property(id, 3, std::int64_t{182}));
    const Unit& unit = *model.unit(id);
    EXPECT_EQ(unit.left, -10);
    EXPECT_EQ(unit.top, 13);
    EXPECT_EQ(unit.width, 600);
    EXPECT_EQ(unit.height, 182);
    EXPECT_EQ(property_as_int(model.read_property(id, 0)), -10);
  }
}

TEST_F(Properties, ANumberTheKindLacksChangesNothing) {
  const UnitId label = add(UnitKind::label);
  // 12 is a label's visible number only under a button; a label uses 15, so the write is refused
  // and visible stays false.
  EXPECT_FALSE(model.write_property(label, 12, std::int64_t{1}));  // a button's visible
  EXPECT_FALSE(model.unit(label)->visible);
  // Reading a number the kind lacks gives a value that converts to 0.
  EXPECT_EQ(property_as_int(model.read_property(label, 99)), 0);
  EXPECT_FALSE(model.write_property(no_unit, 8, Text("x")));
}

TEST_F(Properties, ProgressPositionStaysWithinZeroToHundred) {
  const UnitId bar = add(UnitKind::progress_bar);
  model.write_property(bar, 8, std::int64_t{250});
  // 250 is clamped to 100, and below it -5 is clamped to 0.
  EXPECT_EQ(model.unit(bar)->position, 100);
  model.write_property(bar, 8, std::int64_t{-5});
  EXPECT_EQ(model.unit(bar)->position, 0);
}

TEST(PropertyValues, ConvertBetweenNumbersTextsAndBytes) {
  EXPECT_EQ(property_as_int(Text("40")), 40);
  // Text is read as leading digits with a sign, so "-7x" gives -7 and empty text gives 0.
  EXPECT_EQ(property_as_int(Text("-7x")), -7);
  EXPECT_EQ(property_as_int(Text("")), 0);
  EXPECT_EQ(property_as_text(std::int64_t{12}), "12");
  // Bytes turn into text only up to the first zero byte.
  EXPECT_EQ(property_as_text(Bytes{'a', 0, 'b'}), "a");
  EXPECT_EQ(property_as_bytes(Text("ab")), (Bytes{'a', 'b'}));
  // Any nonzero number counts as true, including -1.
  EXPECT_TRUE(property_as_bool(std::int64_t{-1}));
  EXPECT_FALSE(property_as_bool(std::int64_t{0}));
}

}  // namespace
