/*
 * Tests UnitModel, the store of a window's units keyed by UnitId. It covers lookup by kind name
 * and name prefix, destruction that takes children along, copying a template unit, binding and
 * raising events, and observer notifications. Further tests cover the free functions that act on
 * whichever WindowUnitsState a FreshState has bound, so that unit_model() and the found-unit list
 * belong to the innermost live binding. The last test covers the layout helpers window_box and
 * unit_at, which sum offsets along the parent chain and hit-test in window coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/unit_model.h"
#include "platform/ui/window_units.h"
#include "platform/ui/window_units_state.h"
#include "support/fresh_state.h"

namespace unit_model_test {

// Kind names are compared as whole texts, so the "EX" suffix must be present and nothing may trail
// it.
const Text button_kind = "\xb0\xb4\xc5\xa5" "EX";    // 按钮EX
const Text label_kind = "\xb1\xea\xc7\xa9" "EX";     // 标签EX
const Text page_one = "\xd2\xbb";                    // 一
const Text page_one_button = "\xd2\xbb_a";           // 一_a
// Holds page_one's bytes, but not at the start, so a prefix search must pass over it.
const Text page_one_later = "x\xd2\xbb";             // x一: the page character further on
// Starts with a different character, so no page_one search matches it.
const Text page_two_button = "\xb6\xfe_b";           // 二_b

// Sets only name, kind and parent; every other field keeps Unit's defaults, and the default parent
// is window_unit.
Unit make(const Text& name, UnitKind kind, UnitId parent = window_unit) {
  Unit unit;
  unit.name = name;
  unit.kind = kind;
  unit.parent = parent;
  return unit;
}

class Model : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added first and with no parent; the tests then address it as window_unit, and make's default
    // parent hangs units under it.
    model.add_unit(make("window", UnitKind::window, no_unit));
    tab = model.add_unit(make("tab", UnitKind::tab_control));
  }
  UnitModel model;
  UnitId tab = no_unit;
};

// Results come in the order the units were added; the label of the same name and the name with
// page_one further in are both excluded.
TEST_F(Model, FindTakesTheExactKindAndANamePrefixOfWholeBytes) {
  const UnitId first = model.add_unit(make(page_one_button, UnitKind::button, tab));
  model.add_unit(make(page_one_later, UnitKind::button, tab));
  model.add_unit(make(page_two_button, UnitKind::button, tab));
  model.add_unit(make(page_one_button, UnitKind::label, tab));
  const UnitId exact = model.add_unit(make(page_one, UnitKind::button, tab));

  EXPECT_EQ(model.find(button_kind, page_one), (std::vector<UnitId>{first, exact}));
  EXPECT_EQ(model.find(button_kind, page_one_button), (std::vector<UnitId>{first}));
  EXPECT_EQ(model.find(button_kind, page_one_button + "longer"), std::vector<UnitId>{});
  // The kind must match whole: a shortened kind name or one with a trailing blank finds nothing.
  EXPECT_EQ(model.find("\xb0\xb4\xc5\xa5", page_one), std::vector<UnitId>{});  // 按钮 without EX
  EXPECT_EQ(model.find(button_kind + " ", page_one), std::vector<UnitId>{});
  // An empty prefix matches all four buttons: first, page_one_later, page_two_button and exact.
  EXPECT_EQ(model.find(button_kind, "").size(), 4u);  // every button
}

TEST_F(Model, DestroyedUnitsAreNotFoundAndTakeTheirChildrenWithThem) {
  const UnitId group = model.add_unit(make("group", UnitKind::group_box));
  const UnitId inner = model.add_unit(make(page_one_button, UnitKind::button, group));
  const UnitId other = model.add_unit(make(page_one_button, UnitKind::button, tab));
  // Destroying the group removes inner with it, while the button of the same name under the tab
  // survives.
  ASSERT_TRUE(model.destroy(group));
  EXPECT_EQ(model.unit(group), nullptr);
  EXPECT_EQ(model.unit(inner), nullptr);
  EXPECT_EQ(model.find(button_kind, page_one), (std::vector<UnitId>{other}));
  // Property 12 is a button's visible; the write fails because inner is gone.
  EXPECT_FALSE(model.write_property(inner, 12, std::int64_t{1}));
  EXPECT_FALSE(model.destroy(inner));
  // The window unit itself is refused by destroy.
  EXPECT_FALSE(model.destroy(window_unit));
  EXPECT_EQ(model.unit_named("group"), no_unit);
}

TEST_F(Model, ACopyHasTheTemplatesKindParentPlaceStateAndEventsButLivesOnItsOwn) {
  Unit box = make("box", UnitKind::check_box, tab);
  box.left = 32;
  box.top = 48;
  box.width = 296;
  box.height = 24;
  box.ticked = true;
  box.visible = false;
  box.caption = "template";
  const UnitId original = model.add_unit(box);
  int clicks = 0;
  // The handler is bound to the original only; the copy must carry it over.
  model.bind(original, UnitEvent::click, [&] { ++clicks; return true; });

  const UnitId copy = model.copy(original);
  ASSERT_NE(copy, no_unit);
  ASSERT_NE(copy, original);
  const Unit& made = *model.unit(copy);
  EXPECT_EQ(made.kind, UnitKind::check_box);
  EXPECT_EQ(made.parent, tab);
  EXPECT_EQ(made.left, 32);
  EXPECT_EQ(made.top, 48);
  EXPECT_EQ(made.width, 296);
  EXPECT_EQ(made.height, 24);
  EXPECT_TRUE(made.ticked);
  EXPECT_FALSE(made.visible);

  // Property 1 is top and 8 is a check box's caption; the template keeps 48 and "template"
  // afterwards, so the copy holds fields of its own.
  model.write_property(copy, 1, std::int64_t{74});
  model.write_property(copy, 8, Text("copy"));
  EXPECT_EQ(model.unit(original)->top, 48);
  EXPECT_EQ(model.unit(original)->caption, "template");
  // The click on the copy runs the handler bound to the original, and its toggle unticks only the
  // copy.
  model.raise(copy, UnitEvent::click);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(model.unit(copy)->ticked);  // the click unticked the copy only
  EXPECT_TRUE(model.unit(original)->ticked);
  // Neither the window unit nor no_unit can be copied; both give no_unit.
  EXPECT_EQ(model.copy(window_unit), no_unit);
  EXPECT_EQ(model.copy(no_unit), no_unit);
}

TEST_F(Model, ACheckBoxClickTogglesBeforeItsHandlerSeesIt) {
  Unit box = make("box", UnitKind::check_box, tab);
  box.ticked = true;
  const UnitId id = model.add_unit(box);
  std::vector<bool> seen;
  model.bind(id, UnitEvent::click, [&] { seen.push_back(model.unit(id)->ticked); return true; });
  model.raise(id, UnitEvent::click);
  model.raise(id, UnitEvent::click);
  // Starting ticked, the first click flips to false before the handler reads it, and the second
  // flips back to true.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // Buttons keep no ticked state.
  const UnitId button = model.add_unit(make("b", UnitKind::button, tab));
  model.raise(button, UnitEvent::click);
  EXPECT_FALSE(model.unit(button)->ticked);
}

TEST_F(Model, TheCanCloseAnswerComesFromItsHandlerAndIsYesWithoutOne) {
  // With no handler bound, raise answers true; once one is bound, its return value becomes the
  // answer.
  EXPECT_TRUE(model.raise(window_unit, UnitEvent::can_close));
  model.bind(window_unit, UnitEvent::can_close, [] { return false; });
  EXPECT_FALSE(model.raise(window_unit, UnitEvent::can_close));
}

TEST_F(Model, AHandlerMayDestroyItsOwnUnit) {
  const UnitId id = model.add_unit(make("b", UnitKind::button, tab));
  model.bind(id, UnitEvent::click, [&] { model.destroy(id); return true; });
  EXPECT_TRUE(model.raise(id, UnitEvent::click));
  EXPECT_EQ(model.unit(id), nullptr);
  // Raising on the destroyed id still answers true rather than failing.
  EXPECT_TRUE(model.raise(id, UnitEvent::click));
}

// A property write reports the field it changed, redraw reports unit_redrawn, and note_user_text
// reports nothing yet still changes what read_property returns.
TEST_F(Model, TheRendererHearsWritesButNotWhatTheUserTyped) {
  struct Recorder : UnitObserver {
    void unit_changed(UnitId id, UnitField field) override { changes.emplace_back(id, field); }
    void unit_redrawn(UnitId id) override { redrawn.push_back(id); }
    std::vector<std::pair<UnitId, UnitField>> changes;
    std::vector<UnitId> redrawn;
  } recorder;
  const UnitId edit = model.add_unit(make("edit", UnitKind::edit_box, tab));
  model.set_observer(&recorder);
  model.write_property(edit, 8, Text("C:\\Apps"));
  model.note_user_text(edit, "D:\\typed");
  model.redraw(edit);
  // Detached before the local recorder is destroyed, because the fixture's model outlives it and
  // would otherwise keep a dangling pointer.
  model.set_observer(nullptr);
  EXPECT_EQ(recorder.changes, (std::vector<std::pair<UnitId, UnitField>>{{edit, UnitField::caption}}));
  EXPECT_EQ(recorder.redrawn, std::vector<UnitId>{edit});
  EXPECT_EQ(property_as_text(model.read_property(edit, 8)), "D:\\typed");
}

// The FreshState binds a state of its own, and unit_model() is that state's model while it lives.
TEST(WindowUnits, FoundUnitsAreNumberedFromOneAndKeptUntilTheNextSearch) {
  FreshState<WindowUnitsState> window;
  UnitModel& model = unit_model();
  model.add_unit(make("window", UnitKind::window, no_unit));
  const UnitId a = model.add_unit(make(page_one_button, UnitKind::label));
  const UnitId b = model.add_unit(make(page_one + "_b", UnitKind::label));
  EXPECT_EQ(find_units(label_kind, page_one), 2);
  EXPECT_EQ(found_unit_count(), 2);
  EXPECT_EQ(found_unit(1), a);
  EXPECT_EQ(found_unit(2), b);
  // The list is numbered from 1, so index 0 and any index past the count give no_unit.
  EXPECT_EQ(found_unit(0), no_unit);
  EXPECT_EQ(found_unit(3), no_unit);
  destroy_unit(a);
  EXPECT_EQ(found_unit(1), a);  // the list stands until the next search
  // The new search rebuilds the list without the destroyed a, so b moves up to index 1.
  EXPECT_EQ(find_units(label_kind, page_one), 1);
  EXPECT_EQ(found_unit(1), b);
  // A prefix that matches nothing leaves a count of 0.
  EXPECT_EQ(find_units(label_kind, page_two_button), 0);
}

// The operations act on the bound window's units, and on nothing once that window is gone.
TEST(WindowUnits, ActOnTheBoundWindowAndTheInnermostBindingWins) {
  FreshState<WindowUnitsState> outer;
  unit_model().add_unit(make("window", UnitKind::window, no_unit));
  const UnitId a = unit_model().add_unit(make(page_one_button, UnitKind::label));
  EXPECT_EQ(find_units(label_kind, page_one), 1);
  {
    // The inner binding starts from an empty model with no found units, and none of the outer
    // window's units can be seen through it.
    FreshState<WindowUnitsState> inner;
    EXPECT_EQ(unit_model().unit_limit(), 0);
    EXPECT_EQ(unit_named(page_one_button), no_unit);
    EXPECT_EQ(found_unit_count(), 0);
    unit_model().add_unit(make("window", UnitKind::window, no_unit));
    EXPECT_EQ(find_units(label_kind, page_one), 0);
  }
  // Once the inner binding ends, unit_model() is the outer state's model again, reached through
  // FreshState's arrow operator.
  EXPECT_EQ(&unit_model(), &outer->model);
  EXPECT_EQ(unit_named(page_one_button), a);
  EXPECT_EQ(found_unit(1), a) << "the outer window's found units stand";
}

}  // namespace

#include "platform/ui/unit_layout.h"

namespace unit_model_test {

// Layout works in window coordinates: each unit's box is its own left and top plus those of its
// parents, and unit_at returns the topmost unit that is visible, passes the predicate and covers
// the point.
TEST(UnitLayout, PlacesAddUpAlongTheParentsAndTheTopmostVisibleUnitIsHit) {
  UnitModel model;
  model.add_unit(make("window", UnitKind::window, no_unit));
  Unit tab = make("tab", UnitKind::tab_control);
  tab.top = 264;
  // The hidden tab is never hit itself, but its units are still hit and are still offset by it.
  tab.visible = false;  // a hidden holder still gives its units their origin
  const UnitId holder = model.add_unit(tab);
  Unit under = make("under", UnitKind::group_panel, holder);
  under.left = -10;
  under.top = 13;
  under.width = 600;
  under.height = 182;
  const UnitId panel = model.add_unit(under);
  Unit over = make("over", UnitKind::button, holder);
  over.left = 186;
  over.top = 40;
  over.width = 220;
  over.height = 67;
  const UnitId button = model.add_unit(over);

  const UnitBox box = window_box(model, button);
  EXPECT_EQ(box.left, 186);
  // The button's top is 40 plus the tab's 264, giving 304; its left is 186 plus the tab's 0.
  EXPECT_EQ(box.top, 304);
  EXPECT_EQ(window_box(model, panel).left, -10);

  const auto any = [](const Unit&) { return true; };
  EXPECT_EQ(unit_at(model, 186, 304, any), button);
  // The button spans x from 186 to 405 and y from 304 to 370, since a width of 220 and a height of
  // 67 end one short of left plus width and top plus height.
  EXPECT_EQ(unit_at(model, 405, 370, any), button);
  // The panel spans x from -10 to 589 and y from 277 to 458, and the button, added after it, wins
  // wherever the two overlap.
  EXPECT_EQ(unit_at(model, 406, 304, any), panel);  // just right of the button
  // At y 100 the point lies above the panel's top of 277, and no other unit covers it.
  EXPECT_EQ(unit_at(model, 100, 100, any), no_unit);
  // A predicate that rejects buttons lets the panel beneath be hit.
  EXPECT_EQ(unit_at(model, 200, 310, [](const Unit& u) { return u.kind != UnitKind::button; }), panel);
  model.write_field(button, UnitField::visible, std::int64_t{0});
  // A hidden button is skipped just as if the predicate had rejected it.
  EXPECT_EQ(unit_at(model, 200, 310, any), panel);
}

}  // namespace
