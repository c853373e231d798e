// The install button's checks and the end of a failed extraction, on the real Win32
// layer. This test program carries no payload, so every extraction it starts fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/extract_progress.h"
#include "engine/install_outcome.h"
#include "engine/install_routine.h"
#include "engine_test_support.h"
#include "package/finish_options.h"
#include "package/install_settings.h"
#include "package/named_section.h"
#include "package/setup_state.h"
#include "package/setup_mode.h"
#include "platform/files.h"
#include "platform/product_lock.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/window_units.h"
#include "support/fresh_process_state.h"
#include "support/scripted_dialogs.h"
#include "test_files.h"
#include "wizard/finish_page.h"
#include "wizard/install_buttons.h"
#include "wizard/install_picture.h"
#include "wizard/window_template.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_texts.h"

namespace install_routine_test {

// Turns this file's UTF-8 literals into the GBK text the engine stores and compares.
Text g(const std::string& utf8) { return utf8_to_gbk_text(utf8); }

// The caption SetUp writes: product name and version with no blank between them. Every message box
// is expected to carry it as its title.
const Text caption = g("岚舟安装产品") + "1.0";

class InstallRoutineTest : public ScratchFolder {
 protected:
  // Builds the window template, binds the install buttons to the shared view and to this case's
  // fresh package and engine state, and initialises the wizard UI. It then sets product, version,
  // a normal install mode and a shown finish page, which tests override as needed.
  void SetUp() override {
    ScratchFolder::SetUp();
    build_window_template();
    bind_install_buttons(window_view(), *state.package, *state.engine);
    init_wizard_ui();
    install_settings().product_name = g("岚舟安装产品");
    install_settings().version = "1.0";
    setup_state().install_mode = g("正常安装");
    setup_state().finish_page_flag = finish_page_show;
    write_unit_property(window_unit, window_caption_property, caption);
  }
  void TearDown() override {
    // Removes the uninstall key an install in these cases may write under the product's name, so
    // the next case starts without it.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\岚舟安装产品");
    ScratchFolder::TearDown();
  }

  static void set_field(const Text& text) {
    write_unit_property(unit_named(directory_field_name), edit_text_property, text);
  }
  static void set_licence(bool ticked) {
    // The tick is written as a 64-bit integer property: 1 for ticked, 0 for not.
    write_unit_property(unit_named(licence_box_name), check_ticked_property, std::int64_t{ticked});
  }
  static bool visible(const Text& name) { return unit_model().unit(unit_named(name))->visible; }
  // Raises the click through the unit model's bound handler. click_install_now calls the handler
  // directly and is used where a test expects ProgramEnded to come out of it.
  static void click(const Text& name) { unit_model().raise(unit_named(name), UnitEvent::click); }
  void click_install_now() { handle_install_now_click(window_view(), *state.package, *state.engine); }
  // Nothing of the install ran: still on page 1, no message, no file.
  void expect_still_on_page1() {
    EXPECT_TRUE(visible(install_button_name));
    EXPECT_FALSE(visible(progress_bar_name));
    EXPECT_TRUE(dialogs.message_boxes.empty());
    EXPECT_FALSE(path_exists(path("uninst.ini")));
  }

  // state owns the package and engine the buttons are bound to. dialogs collects the message
  // boxes, prompts and exits the tests inspect, and supplies scripted input answers.
  FreshProcessState state;
  ScriptedDialogs dialogs;
};

TEST_F(InstallRoutineTest, TakesTheFieldLessOneBackslashBeforeAnyCheck) {
  // Exactly one trailing backslash is removed: a doubled one keeps one, and a lone one becomes
  // empty. The licence stays unticked, so the path is stored before the licence check stops the
  // click.
  const std::pair<Text, Text> cases[] = {
      {"D:\\Apps\\Tool\\", "D:\\Apps\\Tool"},
      {"D:\\Apps\\Tool\\\\", "D:\\Apps\\Tool\\"},
      {"\\", ""},
  };
  set_licence(false);
  for (const auto& [field, install_path] : cases) {
    set_field(field);
    click(install_button_name);
    EXPECT_EQ(install_settings().install_path, install_path) << field;
  }
  expect_still_on_page1();
}

TEST_F(InstallRoutineTest, WithoutTheLicenceTickedNothingHappensNotEvenForAnEmptyField) {
  set_licence(false);
  // An empty field would get a refusal box if it were checked; no box at all shows the licence
  // check comes first.
  set_field("");
  click(install_button_name);
  click(page2_install_button_name);
  expect_still_on_page1();
}

TEST_F(InstallRoutineTest, RefusesAnEmptyDirectoryWithTheErrorBoxTitledWithTheCaption) {
  set_licence(true);
  // A lone backslash trims to an empty path, which gets the refusal box.
  set_field("\\");
  click(page2_install_button_name);
  ASSERT_EQ(dialogs.message_boxes.size(), 1u);
  const MessageBoxCall& box = dialogs.message_boxes[0];
  EXPECT_EQ(box.text, g("请先填写好完整的安装路径后再执行下一步操作！"));
  EXPECT_EQ(box.title, caption);
  EXPECT_EQ(box.buttons, MessageButtons::ok);
  EXPECT_EQ(box.icon, MessageIcon::error);
  EXPECT_TRUE(visible(install_button_name));
}

TEST_F(InstallRoutineTest, RefusesACutOrRelativeDirectoryLikeAnEmptyOne) {
  // Each field gets the same refusal as an empty one: cut double-byte text, a relative name, a UNC
  // share, and a path with a .. step.
  const Text fields[] = {
      path("E2E") + "\x81",                 // a lead byte left alone
      path("E2E") + "\x81\\",             // ... once the trail byte 5C counted as the backslash
      g("岚舟安装产品"),                      // relative: it would land beside the program
      "\\\\server\\share\\app",
      path("a") + "\\..\\b",
  };
  set_licence(true);
  for (const Text& field : fields) {
    SCOPED_TRACE(field);
    // Cleared each round so the size check counts only this field's box.
    dialogs.message_boxes.clear();
    set_field(field);
    click(install_button_name);
    ASSERT_EQ(dialogs.message_boxes.size(), 1u);
    EXPECT_EQ(dialogs.message_boxes[0].text, g("请先填写好完整的安装路径后再执行下一步操作！"));
    EXPECT_TRUE(visible(install_button_name));
    EXPECT_FALSE(visible(progress_bar_name));
  }
}

TEST_F(InstallRoutineTest, AnotherRunOfTheProductIsToldAndNothingIsWritten) {
  // holding tells the main thread that the other thread has the product lock; done lets that
  // thread release it.
  std::atomic<bool> holding{false};
  std::atomic<bool> done{false};
  std::thread other([&] {
    // Taken on another thread so the install's own attempt on the same product name finds it held.
    const ProductLock lock(g("岚舟安装产品"), false);
    holding = lock.held();
    while (!done) Sleep(10);
  });
  while (!holding) Sleep(10);
  set_licence(true);
  set_field(path(""));
  click(install_button_name);
  // Released only after the click returns, so the whole install attempt saw the lock held.
  done = true;
  other.join();
  ASSERT_EQ(dialogs.message_boxes.size(), 1u);
  EXPECT_EQ(dialogs.message_boxes[0].text, g("该软件的另一个安装或卸载程序正在运行，请等它结束后再试。"));
  EXPECT_EQ(dialogs.message_boxes[0].title, caption);
  EXPECT_TRUE(visible(install_button_name));
  EXPECT_FALSE(visible(progress_bar_name));
  EXPECT_FALSE(path_exists(path("uninst.ini")));
}

TEST_F(InstallRoutineTest, ABackgroundInstallRefusesAnEmptyDirectoryWithoutABox) {
  setup_state().install_mode = g("后台安装");
  set_licence(true);
  set_field("");
  // Called directly, and no ProgramEnded is expected: a background refusal ends neither the click
  // nor the program, and shows no box.
  click_install_now();
  EXPECT_TRUE(dialogs.message_boxes.empty());
  EXPECT_FALSE(visible(progress_bar_name));
}

TEST_F(InstallRoutineTest, PreviewEndsBeforeThePasswordAndBeforePage3) {
  // A lone test argument makes the run a preview. It ends with ProgramEnded before any password
  // prompt, so the stored digest is never asked for.
  setup_state().arguments = {"test"};
  install_settings().password_digest = "d47674ac2c7e54972b55dccb0338e717";
  set_licence(true);
  set_field(folder_);
  EXPECT_THROW(click_install_now(), ProgramEnded);
  EXPECT_TRUE(dialogs.input_titles.empty());
  EXPECT_FALSE(visible(progress_bar_name));
  EXPECT_FALSE(path_exists(path("uninst.ini")));
}

TEST_F(InstallRoutineTest, PreviewWithAnotherArgumentInstalls) {
  install_archiver_dll();
  // With a second argument the preview installs instead: no exit is recorded, the record is
  // written and the finish button shows.
  setup_state().arguments = {"test", "-x"};
  set_licence(true);
  set_field(folder_);
  click(install_button_name);
  EXPECT_EQ(dialogs.exits, 0);
  EXPECT_TRUE(path_exists(path("uninst.ini")));
  EXPECT_TRUE(visible(finish_button_name));
}

TEST_F(InstallRoutineTest, ACancelledOrWrongPasswordLeavesEverythingAsItWas) {
  install_settings().password_digest = "5eb65d433a752f20d1da4eb86c784c8a";  // "secret"
  set_licence(true);
  set_field(folder_);
  // Three clicks use one answer each: a cancelled prompt, a wrong answer and an empty one. None
  // gets past the password.
  dialogs.input_answers = {std::nullopt, Text("wrong"), Text("")};
  for (int click_number = 0; click_number < 3; ++click_number) click(install_button_name);
  ASSERT_EQ(dialogs.input_titles.size(), 3u);
  EXPECT_EQ(dialogs.input_titles[0], g("请输入安装程序的密码才可继续安装"));
  EXPECT_EQ(dialogs.input_modes[0], input_mode_masked);
  expect_still_on_page1();
}

TEST_F(InstallRoutineTest, AnEmptyAnswerIsTheDigestOfNoBytes) {
  install_archiver_dll();
  install_settings().password_digest = "d47674ac2c7e54972b55dccb0338e717";
  set_licence(true);
  set_field(folder_);
  dialogs.input_answers = {Text("")};
  click(install_button_name);
  EXPECT_TRUE(visible(finish_button_name));
  EXPECT_TRUE(path_exists(path("uninst.ini")));
}

TEST_F(InstallRoutineTest, AStoredDigestInUpperCaseNeverMatches) {
  // The same digest as the earlier test, but in upper case, paired with the answer that test
  // names. The install still stops, so the comparison is case-sensitive.
  install_settings().password_digest = "5EF50BDFAEBA5BE9DABDC9804099A663";
  set_licence(true);
  set_field(folder_);
  dialogs.input_answers = {Text("secret")};
  click(install_button_name);
  expect_still_on_page1();
}

TEST_F(InstallRoutineTest, TheUninstallCaptionStartsTheRemovalWithoutAnyCheck) {
  // The button's caption alone switches the click to removal; the unticked licence and the empty
  // field are never checked.
  write_unit_property(unit_named(install_button_name), button_caption_property, g("立即卸载"));
  set_licence(false);
  set_field("");
  click(install_button_name);
  // After the removal no install picture unit exists.
  EXPECT_EQ(unit_model().unit(unit_named(install_picture_name)), nullptr);
  // The removal ran to its completion, which replaces the label's 正在为你卸载，请稍候…….
  EXPECT_EQ(unit_model().unit(unit_named(info_label_name))->caption, g("已完成卸载，请点完成按钮~"));
  EXPECT_EQ(unit_model().unit(unit_named(status_line_name))->caption, g("卸载完成！"));
  EXPECT_TRUE(dialogs.message_boxes.empty());
}

TEST_F(InstallRoutineTest, AFailedExtractionIsToldAndTheRecordIsStillWritten) {
  install_archiver_dll();
  // One finish option is set so the test can show that no finish option boxes are made after a
  // failed extraction.
  finish_options() = {{"Run", "a.exe", true}};
  set_licence(true);
  // The trailing backslash is trimmed, so the expected paths below are built without it.
  set_field(folder_ + "\\");
  click(install_button_name);

  ASSERT_EQ(dialogs.message_boxes.size(), 1u);
  const MessageBoxCall& box = dialogs.message_boxes[0];
  EXPECT_EQ(box.icon, MessageIcon::error);
  EXPECT_EQ(box.title, caption);
  const Text told = g("解压安装文件失败，安装没有完成：");
  // The box text must start with the fixed failure text, and the next check requires the
  // archiver's own reason after it.
  ASSERT_EQ(box.text.compare(0, told.size(), told), 0) << box.text;
  EXPECT_GT(box.text.size(), told.size()) << "the archiver's own message is missing";
  EXPECT_TRUE(install_outcome().extraction_failed);

  // The later steps ran: the uninstaller can still remove what there is.
  EXPECT_TRUE(path_exists(path("uninst.exe")));
  Bytes list;
  ASSERT_TRUE(read_named_section(read_whole_file(path("uninst.ini")), to_bytes(g("卸载路径")), list));
  // Only the record and the uninstaller are listed, joined by CRLF, because the extraction wrote
  // no files.
  EXPECT_EQ(to_text(list), path("uninst.ini") + "\r\n" + path("uninst.exe"));
  EXPECT_TRUE(visible(finish_button_name));
  EXPECT_TRUE(finish_option_boxes().empty());
  // The label is the failure prefix, then the product name, a blank and the version.
  EXPECT_EQ(unit_model().unit(unit_named(info_label_name))->caption, g("×安装失败 ") + g("岚舟安装产品") + " 1.0");
}

// The install's steps handle window messages; a click on an install button among them
// (as an impatient user's second click) starts no second install.
TEST_F(InstallRoutineTest, AClickDuringTheInstallStartsNothing) {
  install_archiver_dll();
  set_licence(true);
  set_field(folder_);
  int clicks_during = 0;
  // Runs while the install handles window messages. Only its first call clicks both buttons; later
  // calls return at once.
  dialogs.during_events = [&] {
    if (clicks_during++ > 0) return;
    click(install_button_name);
    click(page2_install_button_name);
  };
  click(install_button_name);
  dialogs.during_events = nullptr;
  EXPECT_GT(clicks_during, 0) << "the install handled no events";
  // One box and one set of list entries mean the nested clicks started no second install.
  EXPECT_EQ(dialogs.message_boxes.size(), 1u) << "one install, one failed extraction told";
  Bytes list;
  ASSERT_TRUE(read_named_section(read_whole_file(path("uninst.ini")), to_bytes(g("卸载路径")), list));
  EXPECT_EQ(to_text(list), path("uninst.ini") + "\r\n" + path("uninst.exe"));

  // Once it has ended, the button works again.
  dialogs.message_boxes.clear();
  // A click after the install has ended runs it again and fails again, giving one new box.
  click(install_button_name);
  EXPECT_EQ(dialogs.message_boxes.size(), 1u);
}

TEST_F(InstallRoutineTest, AnEarlierFileListIsReplacedNotRepeated) {
  install_archiver_dll();
  const Text list_name = g("卸载路径");
  // An earlier record: an ini section, then a named file list holding a path that is not part of
  // this install.
  const Bytes earlier = to_bytes("[x]\r\na=1\r\n" + list_name + "\x01" + "C:\\old\\file.txt" + list_name + "end");
  ASSERT_TRUE(write_whole_file(path("uninst.ini"), earlier));
  set_licence(true);
  set_field(folder_);
  click(install_button_name);
  const Text record = to_text(read_whole_file(path("uninst.ini")));
  EXPECT_EQ(record.find("C:\\old\\file.txt"), Text::npos) << record;
  // First and last positions of the list's opening are equal only when it occurs at most once; the
  // section read below rules out zero.
  EXPECT_EQ(record.find(list_name + "\x01"), record.rfind(list_name + "\x01")) << "two file lists";
  Bytes list;
  ASSERT_TRUE(read_named_section(read_whole_file(path("uninst.ini")), to_bytes(list_name), list));
  EXPECT_EQ(to_text(list), path("uninst.ini") + "\r\n" + path("uninst.exe"));
}

TEST_F(InstallRoutineTest, Page3ShowsTheInstallPictureInItsPlaceOrGoesWithoutIt) {
  // Any non-empty bytes make the picture show; the test only compares them back.
  interface_pictures().install_picture = {0xFF, 0xD8, 0xFF};
  show_install_picture(interface_pictures().install_picture);
  const Unit* picture = unit_model().unit(unit_named(install_picture_name));
  ASSERT_NE(picture, nullptr);
  // The picture's fixed place on page 3: left 1, top 25, width 586, height 280.
  EXPECT_EQ(std::vector<int>({picture->left, picture->top, picture->width, picture->height}),
            std::vector<int>({1, 25, 586, 280}));
  EXPECT_EQ(picture->picture, interface_pictures().install_picture);
  EXPECT_TRUE(picture->visible);
  EXPECT_TRUE(visible(progress_bar_name));
  EXPECT_FALSE(visible(install_button_name));
  EXPECT_FALSE(visible(page2_install_button_name));

  interface_pictures().install_picture.clear();
  show_install_picture(interface_pictures().install_picture);
  // With no picture bytes, no picture unit exists at all.
  EXPECT_EQ(unit_model().unit(unit_named(install_picture_name)), nullptr);
}

TEST_F(InstallRoutineTest, ABackgroundInstallEndsWithoutAMessage) {
  install_archiver_dll();
  setup_state().install_mode = g("后台安装");
  set_licence(true);
  set_field(folder_);
  // In background mode the failed extraction is still recorded and the record written, but the
  // program ends without any box.
  EXPECT_THROW(click_install_now(), ProgramEnded);
  EXPECT_TRUE(dialogs.message_boxes.empty());
  EXPECT_TRUE(install_outcome().extraction_failed);
  EXPECT_TRUE(path_exists(path("uninst.ini")));
}

}  // namespace
