/*
 * Tests a renderer that mirrors a unit model onto one real Win32 main window, in both directions.
 * SetUpTestSuite builds that window once, in a fixed order: state, window template, window,
 * renderer, wizard UI. Every test then shares the window, its unit model and the current wizard
 * page. Each test either writes unit properties and checks the Win32 side (text, visibility,
 * styles, fonts), or sends window messages and checks the units (ticked, visible, pointer, bound
 * handlers). Tests that change the page, the visibility or an event binding put it back before
 * returning, so later tests find the window hidden on page 1.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/main_window.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/unit_layout.h"
#include "platform/ui/window_units.h"
#include "platform/win32/main_window_hook.h"
#include "platform/win32/ui/window_renderer.h"
#include "support/fresh_process_state.h"
#include "wizard/window_template.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace window_renderer_test {

// "产品1.0" in GBK and UTF-16.
const Text product_caption = "\xb2\xfa\xc6\xb7" "1.0";
// The UTF-16 form is what GetWindowTextW returns for the same caption, so the tests compare
// against it.
const std::wstring product_caption_wide = L"\u4ea7\u54c11.0";

// Runs this thread's message loop for the given time, so timer and posted messages for the window
// get dispatched. The unsigned subtraction stays correct across a GetTickCount wrap, and the 5 ms
// sleep keeps the loop from spinning.
void pump_for(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < milliseconds) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  }
}

// Reads at most 511 characters plus the terminator; longer text comes back truncated.
std::wstring text_of(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

// EnumChildWindows callback: the LPARAM carries a pointer to the result vector, and returning TRUE
// keeps the enumeration going. A class name longer than the 16-character buffer is truncated and
// so never equals "Edit".
BOOL CALLBACK collect_edit(HWND child, LPARAM found) {
  wchar_t kind[16] = {};
  GetClassNameW(child, kind, 16);
  if (std::wstring(kind) == L"Edit") reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
  return TRUE;
}

// EnumChildWindows visits all descendants of the main window, not just its direct children.
std::vector<HWND> edit_controls() {
  std::vector<HWND> found;
  EnumChildWindows(main_window_handle(), collect_edit, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Gives the centre of the unit's box in client coordinates, with x in the low word. For example,
// left 100, width 80, top 200, height 24 gives the point (140, 212).
LPARAM centre_of(const Text& name) {
  const UnitBox box = window_box(unit_model(), unit_named(name));
  return MAKELPARAM(box.left + box.width / 2, box.top + box.height / 2);
}

// On the tick mark at the box's left end: the licence label lies over the rest of its row.
LPARAM tick_mark_of(const Text& name) {
  const UnitBox box = window_box(unit_model(), unit_named(name));
  // 7 px in from the left edge and vertically centred; for example, left 20, top 300, height 16
  // gives (27, 308).
  return MAKELPARAM(box.left + 7, box.top + box.height / 2);
}

// SendMessageW calls the window procedure directly, so the click's effects are visible as soon as
// this returns.
void click_at(LPARAM point) {
  SendMessageW(main_window_handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(main_window_handle(), WM_LBUTTONUP, 0, point);
}

class Renderer : public ::testing::Test {
 protected:
  // The one main window lives for the whole suite, and with it the state it shows.
  static void SetUpTestSuite() {
    // The ASSERTs stop the setup at the first failure, so later steps never run on a window that
    // was not created or has no renderer.
    state = std::make_unique<FreshProcessState>();
    build_window_template();
    ASSERT_TRUE(create_main_window(""));
    ASSERT_TRUE(attach_window_renderer());
    init_wizard_ui();
  }
  static void TearDownTestSuite() { state.reset(); }
  // Dereferences the model's pointer without a check, so the name must belong to a unit.
  static const Unit& unit(const Text& name) { return *unit_model().unit(unit_named(name)); }
  HWND window() const { return main_window_handle(); }

  // An inline static member gives one instance that all tests share.
  inline static std::unique_ptr<FreshProcessState> state;
};

TEST_F(Renderer, TheWindowFollowsItsUnitsCaptionAndVisibility) {
  // The window is also left hidden at the end, which is the state later tests expect.
  EXPECT_FALSE(IsWindowVisible(window()));  // stored hidden
  write_unit_property(window_unit, window_caption_property, product_caption);
  EXPECT_EQ(text_of(window()), product_caption_wide);
  write_unit_property(window_unit, window_visible_property, std::int64_t{1});
  EXPECT_TRUE(IsWindowVisible(window()));
  write_unit_property(window_unit, window_visible_property, std::int64_t{0});
  EXPECT_FALSE(IsWindowVisible(window()));
}

TEST_F(Renderer, EditBoxesAreRealEditControlsBothWays) {
  const std::vector<HWND> edits = edit_controls();
  // Exactly two Edit controls are expected.
  ASSERT_EQ(edits.size(), 2u);  // the directory field and the licence viewer
  const UnitId field = unit_named(directory_field_name);
  write_unit_property(field, edit_text_property, Text("C:\\\xb2\xfa\xc6\xb7"));  // C:\产品
  HWND field_edit = nullptr;
  HWND viewer_edit = nullptr;
  // The two are told apart by style: the multiline one is the viewer.
  for (HWND edit : edits) {
    (GetWindowLongPtrW(edit, GWL_STYLE) & ES_MULTILINE ? viewer_edit : field_edit) = edit;
  }
  ASSERT_NE(field_edit, nullptr);
  ASSERT_NE(viewer_edit, nullptr);
  EXPECT_EQ(text_of(field_edit), L"C:\\\u4ea7\u54c1");

  // What the user types is what the field reads.
  SetWindowTextW(field_edit, L"D:\\\u8f6f\u4ef6");  // D:\软件
  // The other direction: a change made in the control is read back from the unit synchronously, as
  // GBK text.
  EXPECT_EQ(property_as_text(read_unit_property(field, edit_text_property)), "D:\\\xc8\xed\xbc\xfe");

  const LONG_PTR viewer_style = GetWindowLongPtrW(viewer_edit, GWL_STYLE);
  EXPECT_TRUE(viewer_style & ES_READONLY);
  EXPECT_TRUE(viewer_style & WS_VSCROLL);
  write_unit_property(unit_named(licence_viewer_name), edit_text_property, Text("line 1\nline 2"));
  // The unit's LF comes out as CRLF because a multiline Edit control breaks lines only on CRLF.
  EXPECT_EQ(text_of(viewer_edit), L"line 1\r\nline 2");

  // While the window is hidden its edit controls stay hidden whatever the page.
  show_wizard_page(2);
  // The WS_VISIBLE style bit is checked rather than IsWindowVisible, which would report false
  // anyway while the parent is hidden.
  EXPECT_FALSE(GetWindowLongPtrW(field_edit, GWL_STYLE) & WS_VISIBLE);
  write_unit_property(window_unit, window_visible_property, std::int64_t{1});
  EXPECT_TRUE(GetWindowLongPtrW(field_edit, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongPtrW(viewer_edit, GWL_STYLE) & WS_VISIBLE);
  show_wizard_page(1);  // page 1 shows neither
  EXPECT_FALSE(GetWindowLongPtrW(field_edit, GWL_STYLE) & WS_VISIBLE);
  // Hides the window again for the tests that follow.
  write_unit_property(window_unit, window_visible_property, std::int64_t{0});
}

TEST_F(Renderer, TheEditControlsDrawChineseWithoutFontReplacements) {
  // This prefix maps no Windows font name to a font: the controls' font must be one
  // that exists and holds the glyphs.
  const std::wstring chinese = L"\u5b89\u88c5\u4f4d\u7f6e\u4ea7\u54c1";  // 安装位置产品
  for (HWND edit : edit_controls()) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(edit);
    const HGDIOBJ old = SelectObject(dc, font);
    WORD glyphs[6] = {};
    // With GGI_MARK_NONEXISTING_GLYPHS, any character the font lacks gets the index 0xFFFF; the
    // loop below checks for it.
    ASSERT_EQ(GetGlyphIndicesW(dc, chinese.c_str(), 6, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 6u);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    // The old font goes back into the DC before it is released.
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    for (WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF) << "no Chinese glyph in the edit font " << std::wstring(face);
  }
}

TEST_F(Renderer, AClickReachesTheUnitUnderItAndTicksCheckBoxes) {
  int clicks = 0;
  // The lambda captures a local by reference, so the binding is cleared with nullptr before the
  // test returns.
  unit_model().bind(unit_named(install_button_name), UnitEvent::click, [&] { ++clicks; return true; });
  click_at(centre_of(install_button_name));
  EXPECT_EQ(clicks, 1);
  // Pressed on the button, released elsewhere: no click.
  SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, centre_of(install_button_name));
  // (5, 5) lies outside the button.
  SendMessageW(window(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(clicks, 1);
  unit_model().bind(unit_named(install_button_name), UnitEvent::click, nullptr);

  // The box starts ticked.
  EXPECT_TRUE(unit(licence_box_name).ticked);
  click_at(tick_mark_of(licence_box_name));
  EXPECT_FALSE(unit(licence_box_name).ticked);
  click_at(tick_mark_of(licence_box_name));
  EXPECT_TRUE(unit(licence_box_name).ticked);
  // The label over the box's row takes its own clicks: the licence view opens.
  click_at(centre_of(licence_label_name));
  EXPECT_TRUE(unit(licence_box_name).ticked);
  EXPECT_TRUE(unit(licence_viewer_name).visible);
  // Closes the licence view again, so the shared state is as it was.
  click_at(centre_of(licence_back_button_name));
  EXPECT_FALSE(unit(licence_viewer_name).visible);
}

TEST_F(Renderer, AClickOnAHiddenUnitReachesNothing) {
  int clicks = 0;
  unit_model().bind(unit_named(back_button_name), UnitEvent::click, [&] { ++clicks; return true; });
  // This depends on page 1 being current when the test runs.
  click_at(centre_of(back_button_name));  // page 2 is hidden
  EXPECT_EQ(clicks, 0);
  unit_model().bind(unit_named(back_button_name), UnitEvent::click, nullptr);
}

TEST_F(Renderer, TheCloseRequestAsksTheCanCloseHandler) {
  int asked = 0;
  // Returning false refuses the close, so the window must still exist afterwards.
  unit_model().bind(window_unit, UnitEvent::can_close, [&] { ++asked; return false; });
  SendMessageW(window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindow(window()));
}

TEST_F(Renderer, TheTimerTicksUntilItsPeriodIsZero) {
  int ticks = 0;
  const UnitId timer = unit_named(progress_timer_name);
  unit_model().bind(timer, UnitEvent::tick, [&] { ++ticks; return true; });
  // At a 100 ms period, 700 ms gives about 7 ticks; only 2 are required.
  pump_for(700);
  EXPECT_GE(ticks, 2);  // 100 ms period; generous for a loaded machine
  write_unit_property(timer, timer_period_property, std::int64_t{0});
  // The short pump drains any tick already queued before the count is taken.
  pump_for(50);
  const int stopped_at = ticks;
  pump_for(400);
  EXPECT_EQ(ticks, stopped_at);
}

TEST_F(Renderer, ThePointerOverTheFieldIsTheIBeamAndLeavingGivesTheArrowBack) {
  show_wizard_page(2);
  HWND field_edit = nullptr;
  for (HWND edit : edit_controls()) {
    if (!(GetWindowLongPtrW(edit, GWL_STYLE) & ES_MULTILINE)) field_edit = edit;
  }
  ASSERT_NE(field_edit, nullptr);
  // Sends the message Windows would send with the pointer over the child edit, with HTCLIENT and
  // the mouse message in LPARAM.
  SendMessageW(window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(field_edit), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  ASSERT_FALSE(unit(Text()).mouse_pointer.empty());
  EXPECT_EQ(unit(Text()).mouse_pointer[0], pointer_i_beam);
  // Leaving the window sets the arrow back.
  SendMessageW(window(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(unit(Text()).mouse_pointer[0], pointer_arrow);
  show_wizard_page(1);
}

TEST_F(Renderer, APaintWithSkinsPicturesAndEveryKindSucceeds) {
  write_unit_property(window_unit, window_visible_property, std::int64_t{1});
  write_unit_property(unit_named(progress_bar_name), progress_position_property, std::int64_t{40});
  // Three bytes that do not make a skin picture; the paint must cope with them.
  write_unit_property(unit_named(install_button_name), button_skin_property, Bytes{1, 2, 3});  // no skin
  show_wizard_page(3);
  // InvalidateRect followed by UpdateWindow forces a synchronous WM_PAINT; the test passes if the
  // window survives it.
  InvalidateRect(window(), nullptr, FALSE);
  UpdateWindow(window());
  EXPECT_TRUE(IsWindow(window()));
  show_wizard_page(1);
  write_unit_property(window_unit, window_visible_property, std::int64_t{0});
}

}  // namespace
