/*
 * Drives the built wizard window through its event handlers and checks what the user sees and what
 * the scripted dialogs record. Each test starts from the WizardWindow fixture's fresh template and
 * state. Handlers::SetUp then runs init_wizard_ui and registers a quit cleanup that both counts
 * itself and journals "cleanup", so tests can place cleanup among beeps, messages and the exit.
 * Events reach handlers through click or by raising a UnitEvent on unit_model. Message and folder
 * answers are queued in advance, and exit_program throws ProgramEnded, which tests expect where
 * the program would end.
 */
#include <vector>

#include "package/archiver_progress.h"
#include "wizard/close_question.h"
#include "wizard/status_line.h"
#include "wizard/window_handlers.h"
#include "wizard/wizard_pages.h"
#include "wizard_fixture.h"

namespace handlers_test {

const Text foo = "Foo";
// "抽取: " followed by a file name.
const Text extracting_status = "\xb3\xe9\xc8\xa1: bin\\app.exe";
// "卸载界面": a caption of the uninstall window.
const Text uninstall_caption = "\xd0\xb6\xd4\xd8\xbd\xe7\xc3\xe6";

class Handlers : public WizardWindow {
 protected:
  void SetUp() override {
    WizardWindow::SetUp();
    init_wizard_ui();
    // Counting and journaling in one callback lets a test check both that cleanup ran and, through
    // the journal, that it came after the question and before the exit.
    register_quit_cleanup([this] { ++cleanups; journal_cleanup(); });
  }
  void journal_cleanup() { dialogs.journal.emplace_back("cleanup"); }
  static Text field_text() { return unit(directory_field_name).caption; }
  // Goes through note_user_text rather than writing the caption property, so the cancel test
  // covers text that reached the field by that path.
  static void set_field_text(const Text& text) {
    unit_model().note_user_text(unit_named(directory_field_name), text);
  }
  // Stays 0 unless the quit path runs the registered cleanup; tests on No and on a running
  // extraction use it to prove nothing was torn down.
  int cleanups = 0;
};

// The viewer's height of 350 equals the back button's top of 350, so the button sits directly
// under the viewer. After going back, the licence group is expected at 16,64 with size 552 by 368.
TEST_F(Handlers, TheLicenceViewReplacesPageOneAndLeavesTheGroupWhereItPutIt) {
  click(licence_label_name);
  for (const Text& name : {install_button_name, licence_label_name, licence_box_name, custom_install_button_name}) {
    EXPECT_FALSE(visible(name)) << name;
  }
  EXPECT_TRUE(visible(licence_viewer_name));
  EXPECT_TRUE(visible(licence_back_button_name));
  const Unit& viewer = unit(licence_viewer_name);
  EXPECT_EQ(viewer.left, 0);
  EXPECT_EQ(viewer.top, 0);
  EXPECT_EQ(viewer.width, 552);
  EXPECT_EQ(viewer.height, 350);
  const Unit& back = unit(licence_back_button_name);
  EXPECT_EQ(back.left, 229);
  EXPECT_EQ(back.top, 350);

  click(licence_back_button_name);
  for (const Text& name : {install_button_name, licence_label_name, licence_box_name, custom_install_button_name}) {
    EXPECT_TRUE(visible(name)) << name;
  }
  EXPECT_FALSE(visible(licence_viewer_name));
  EXPECT_FALSE(visible(licence_back_button_name));
  const Unit& group = unit(licence_group_name);
  EXPECT_EQ(group.left, 16);
  EXPECT_EQ(group.top, 64);
  EXPECT_EQ(group.width, 552);
  EXPECT_EQ(group.height, 368);
}

// One quit scenario: the settings to set, the caption written into the window, and the exact
// question expected in the box.
struct QuitCase {
  const char* what;
  Text product_name;
  Text version;
  Text caption;
  Text question;
};

TEST_F(Handlers, TheCloseQuestionNamesTheProductAndIsTitledWithTheCaption) {
  // In the uninstall case, product name and version are empty, yet the box is still titled with
  // the window caption. The title therefore comes from the caption property, not from the
  // settings, and empty settings leave nothing between the two halves of the question.
  const QuitCase cases[] = {
      {"install", foo, "1.0", foo + "1.0", quit_question_start + "Foo1.0" + quit_question_end},
      {"uninstall: no settings", "", "", uninstall_caption, quit_question_start + quit_question_end},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared per case, so the size check of 1 counts only the box this case raised.
    dialogs.message_boxes.clear();
    install_settings().product_name = c.product_name;
    install_settings().version = c.version;
    write_unit_property(window_unit, window_caption_property, c.caption);
    // A single queued No makes confirm_quit return false; with no answer queued, the double would
    // return answer_none.
    dialogs.message_answers = {answer_no};
    EXPECT_FALSE(confirm_quit());
    ASSERT_EQ(dialogs.message_boxes.size(), 1u);
    const MessageBoxCall& box = dialogs.message_boxes[0];
    EXPECT_EQ(box.text, c.question);
    EXPECT_EQ(box.title, c.caption);
    EXPECT_EQ(box.buttons, MessageButtons::yes_no);
    EXPECT_EQ(box.icon, MessageIcon::exclamation);
  }
  // The literal question, byte for byte: "当前未完成安装 Foo1.0，是否退出安装？"
  EXPECT_EQ(quit_question_start + "Foo1.0" + quit_question_end,
            "\xb5\xb1\xc7\xb0\xce\xb4\xcd\xea\xb3\xc9\xb0\xb2\xd7\xb0 Foo1.0"
            "\xa3\xac\xca\xc7\xb7\xf1\xcd\xcb\xb3\xf6\xb0\xb2\xd7\xb0\xa3\xbf");
}

// Both routes ask once, so two No answers are queued and two beeps result, while no exit and no
// cleanup happen. Page two's field still being visible shows the page was not changed.
TEST_F(Handlers, NoToTheCloseButtonOrTheCloseRequestKeepsTheWindowOnItsPage) {
  show_wizard_page(2);
  dialogs.message_answers = {answer_no, answer_no};
  click(close_button_name);
  // Returning false from the can_close event refuses the close.
  EXPECT_FALSE(unit_model().raise(window_unit, UnitEvent::can_close));
  EXPECT_EQ(dialogs.exits, 0);
  EXPECT_EQ(cleanups, 0);
  EXPECT_EQ(dialogs.beeps, 2);
  EXPECT_TRUE(visible(directory_field_name));
}

// The journal fixes the order: beep, then the question, then cleanup, then exit. The exit throws,
// so raise never returns normally.
TEST_F(Handlers, YesBeepsAsksDeletesTheWorkDirectoryAndEnds) {
  dialogs.message_answers = {answer_yes};
  EXPECT_THROW(unit_model().raise(window_unit, UnitEvent::can_close), ProgramEnded);
  EXPECT_EQ(dialogs.journal, (std::vector<Text>{"beep", "message", "cleanup", "exit"}));
}

// During an extraction the program must not end in the middle of a file: Yes tells the
// extraction to stop and leaves the end to the install, which ends once it has stopped.
TEST_F(Handlers, YesDuringAnExtractionStopsItInsteadOfEnding) {
  // With running set, Yes only sets stop_requested and the close is refused, with neither exit nor
  // cleanup.
  ArchiverCallState& archiver = archiver_call_state();
  archiver.running = true;
  dialogs.message_answers = {answer_yes, answer_no};
  EXPECT_FALSE(unit_model().raise(window_unit, UnitEvent::can_close));
  EXPECT_TRUE(archiver.stop_requested);
  EXPECT_EQ(dialogs.exits, 0);
  EXPECT_EQ(cleanups, 0);
  // Reset before asking again, so the No that follows proves No leaves stop_requested untouched.
  archiver.stop_requested = false;
  EXPECT_FALSE(confirm_quit()) << "No";
  EXPECT_FALSE(archiver.stop_requested) << "No goes on";
}

TEST_F(Handlers, AnyAnswerButYesKeepsTheProgram) {
  // answer_none is also what the double returns once its queue is empty; none of these four values
  // counts as Yes.
  for (int answer : {answer_none, answer_cancel, answer_ok, answer_no}) {
    dialogs.message_answers = {answer};
    EXPECT_FALSE(confirm_quit()) << answer;
  }
  EXPECT_EQ(dialogs.exits, 0);
}

// One browse case: the folder the dialog returns, the auto-append setting, and the field text
// expected afterwards.
struct BrowseCase {
  const char* what;
  Text chosen;
  bool auto_append;
  Text field;
};

// With product Foo, "D:\\Apps" appended gives "D:\\Apps\\Foo". A bare drive root "D:\\" not
// appended loses its trailing backslash to "D:", while appended it gives "D:\\Foo", with one
// separator and not two.
TEST_F(Handlers, BrowsingPutsTheFolderIntoTheFieldAsTheAutoAppendRuleSays) {
  install_settings().product_name = foo;
  const BrowseCase cases[] = {
      {"folder, appended", "D:\\Apps", true, "D:\\Apps\\Foo"},
      {"drive root, not appended", "D:\\", false, "D:"},
      {"drive root, appended", "D:\\", true, "D:\\Foo"},
      {"folder, not appended", "C:\\Program Files\\x", false, "C:\\Program Files\\x"},
      // "D:\软件": a trail byte 0x5C would be a backslash byte; this name has none.
      {"Chinese folder", "D:\\\xc8\xed\xbc\xfe", true, "D:\\\xc8\xed\xbc\xfe\\Foo"},
  };
  for (const BrowseCase& c : cases) {
    install_settings().auto_append_name = c.auto_append;
    dialogs.browse_answers = {c.chosen};
    click(browse_button_name);
    EXPECT_EQ(field_text(), c.field) << c.what;
  }
  // Only the title of the last browse call is checked.
  ASSERT_FALSE(dialogs.browse_titles.empty());
  EXPECT_EQ(dialogs.browse_titles.back(), browse_title);
}

// An empty browse answer is the double's cancel; the field must keep the text set through
// note_user_text even though auto-append is on.
TEST_F(Handlers, CancellingTheBrowserKeepsWhatTheFieldHeldTypedTextIncluded) {
  install_settings().auto_append_name = true;
  set_field_text("E:\\typed by hand");
  dialogs.browse_answers = {""};
  click(browse_button_name);
  EXPECT_EQ(field_text(), "E:\\typed by hand");
}

// The second identical browse leaves a single "\\Foo", so the result is built from the chosen
// folder and not from the field's earlier text.
TEST_F(Handlers, AppendingReadsTheFieldBackAsItIsNow) {
  install_settings().auto_append_name = true;
  install_settings().product_name = foo;
  dialogs.browse_answers = {"D:\\Apps"};
  click(browse_button_name);
  dialogs.browse_answers = {"D:\\Apps"};
  click(browse_button_name);
  EXPECT_EQ(field_text(), "D:\\Apps\\Foo");  // replaced, not appended twice
}

TEST_F(Handlers, StatusTextsAreDroppedWhileTheWindowIsMinimised) {
  show_status_text("first");
  EXPECT_EQ(unit(status_line_name).caption, "first");
  click(minimise_button_name);
  EXPECT_EQ(unit(Text()).window_state, window_state_minimised);
  // "second" arrives while minimised and is dropped, not queued. Restoring the window therefore
  // still shows "first" until "third" is written.
  show_status_text("second");
  unit_model().note_window_state(window_state_normal);  // the user restores it
  EXPECT_EQ(unit(status_line_name).caption, "first");
  show_status_text("third");
  EXPECT_EQ(unit(status_line_name).caption, "third");
}

TEST_F(Handlers, TheStatusLineHandlesPendingEventsBeforeItWrites) {
  // An event handled in between may minimise the window: then nothing is written.
  dialogs.during_events = [] { handle_minimise_click(); };
  // The status line runs a round of process_events before writing. The during_events hook
  // minimises the window inside that round, so the write is skipped; event_rounds of at least 1
  // proves the round took place.
  show_status_text("late");
  EXPECT_GE(dialogs.event_rounds, 1);
  EXPECT_NE(unit(status_line_name).caption, "late");
}

// One timer case: the progress report to publish and whether the tick should copy it to the bar
// and the status line.
struct TickCase {
  const char* what;
  Text status;
  std::int64_t percent;
  bool mirrored;
};

TEST_F(Handlers, TheTimerMirrorsProgressUnlessTheTextIsEmptyOrThePercentIs100) {
  const TickCase cases[] = {
      {"a report", extracting_status, 40, true},
      {"percent 100", extracting_status, 100, false},
      {"empty text", "", 40, false},
      {"zero percent", extracting_status, 0, true},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The bar and the caption are preset to 7 and "before", so a tick that does not mirror leaves
    // visible old values. Percent 0 still mirrors; only 100 or an empty text are skipped.
    write_unit_property(unit_named(progress_bar_name), progress_position_property, std::int64_t{7});
    write_unit_property(unit_named(status_line_name), label_caption_property, Text("before"));
    extract_progress() = {c.status, c.percent};
    unit_model().raise(unit_named(progress_timer_name), UnitEvent::tick);
    EXPECT_EQ(unit(progress_bar_name).position, c.mirrored ? c.percent : 7);
    EXPECT_EQ(unit(status_line_name).caption, c.mirrored ? c.status : Text("before"));
  }
}

TEST_F(Handlers, WhileMinimisedTheTimerStillMovesTheBar) {
  handle_minimise_click();
  extract_progress() = {extracting_status, 55};
  // While minimised, the bar moves to 55 but the status line keeps status_line_caption from the
  // template, since status texts are dropped in that state.
  handle_progress_timer();
  EXPECT_EQ(unit(progress_bar_name).position, 55);
  EXPECT_EQ(unit(status_line_name).caption, status_line_caption);
}

// A tick whose status line handles the next tick, as a window that paints slower than
// the timer ticks does: the inner tick is dropped, the outer one finishes, and the next
// tick after it mirrors again.
TEST_F(Handlers, ATickDuringATickIsDropped) {
  extract_progress() = {extracting_status, 40};
  int nested = 0;
  // The counter lets only the first events round raise an inner tick, so the hook cannot recurse
  // without end.
  dialogs.during_events = [&] {
    if (nested++ > 0) return;
    extract_progress() = {extracting_status, 60};
    unit_model().raise(unit_named(progress_timer_name), UnitEvent::tick);
  };
  unit_model().raise(unit_named(progress_timer_name), UnitEvent::tick);
  EXPECT_EQ(dialogs.event_rounds, 1) << "the inner tick handled events again";
  // The bar holds 40, not 60, so the outer tick read the progress before handling events. The
  // inner tick wrote nothing and ran no events round of its own.
  EXPECT_EQ(unit(progress_bar_name).position, 40);
  dialogs.during_events = nullptr;
  unit_model().raise(unit_named(progress_timer_name), UnitEvent::tick);
  EXPECT_EQ(unit(progress_bar_name).position, 60);
}

// One pointer case: the unit, the event raised on it, and the pointer shape expected afterwards.
struct PointerCase {
  Text unit_name;
  UnitEvent event;
  int pointer;
};

TEST_F(Handlers, PointerShapesFollowTheInstallButtonTheLicenceLabelAndTheField) {
  const PointerCase cases[] = {
      {install_button_name, UnitEvent::pointer_enters, pointer_hand},
      {install_button_name, UnitEvent::pointer_leaves, pointer_arrow},
      {licence_label_name, UnitEvent::pointer_enters, pointer_hand},
      {licence_label_name, UnitEvent::pointer_leaves, pointer_arrow},
      {directory_field_name, UnitEvent::pointer_enters, pointer_i_beam},
      {directory_field_name, UnitEvent::pointer_leaves, pointer_arrow},
  };
  for (const PointerCase& c : cases) {
    unit_model().raise(unit_named(c.unit_name), c.event);
    // The shape is set on the window unit (the empty name), and its first byte is the shape number
    // compared.
    const Bytes pointer = unit(Text()).mouse_pointer;
    ASSERT_FALSE(pointer.empty());
    EXPECT_EQ(pointer[0], c.pointer) << c.unit_name;
  }
}

// The uninstall done button ends the program without asking, so no message box is recorded before
// ProgramEnded.
TEST_F(Handlers, PageButtonsSwitchPagesAndTheUninstallDoneButtonEnds) {
  click(custom_install_button_name);
  EXPECT_TRUE(visible(directory_field_name));
  EXPECT_FALSE(visible(install_button_name));
  click(back_button_name);
  EXPECT_FALSE(visible(directory_field_name));
  EXPECT_TRUE(visible(install_button_name));
  EXPECT_THROW(click(uninstall_done_button_name), ProgramEnded);
  EXPECT_EQ(dialogs.message_boxes.size(), 0u);
}

TEST_F(Handlers, MovingTheWindowRedrawsTheSurface) {
  struct Recorder : UnitObserver {
    void unit_redrawn(UnitId id) override { redrawn.push_back(id); }
    std::vector<UnitId> redrawn;
  } recorder;
  // The observer is cleared before the recorder leaves scope. Exactly one redraw, of the shadow
  // window, is expected from a move.
  unit_model().set_observer(&recorder);
  unit_model().raise(window_unit, UnitEvent::moved);
  unit_model().set_observer(nullptr);
  EXPECT_EQ(recorder.redrawn, std::vector<UnitId>{unit_named(shadow_window_name)});
}

// The template starts the desktop box ticked; one click clears it through the unit model alone.
TEST_F(Handlers, CheckBoxesTickThemselvesWithoutHandlers) {
  EXPECT_TRUE(unit(desktop_box_name).ticked);
  click(desktop_box_name);
  EXPECT_FALSE(unit(desktop_box_name).ticked);
}

}  // namespace
