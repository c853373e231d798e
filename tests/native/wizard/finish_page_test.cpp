/*
 * Tests the wizard's finish page. show_finish_page copies the hidden template check box once per
 * finish option, ticked, 32 left, 296 wide and 24 high, with tops stepping by 26 from 48, and
 * hides each box whose option carries false. It also shows the finish button and the info label,
 * whose caption is a status word followed by product name and version. After a failed extraction
 * it makes no boxes and shows the failure word instead.
 */
#include "engine/install_outcome.h"
#include "package/finish_options.h"
#include "wizard/finish_page.h"
#include "wizard/wizard_pages.h"
#include "wizard_fixture.h"

namespace finish_page_test {

// Both words end in a blank, so the caption reads: word, product name, blank, version.
const Text installed_word = "\xa1\xcc\xd2\xd1\xb0\xb2\xd7\xb0\xcd\xea\xb3\xc9 ";  // √已安装完成 
const Text failed_word = "\xa1\xc1\xb0\xb2\xd7\xb0\xca\xa7\xb0\xdc ";  // ×安装失败 

class FinishPageTest : public WizardWindow {
 protected:
  void SetUp() override {
    WizardWindow::SetUp();
    install_settings().product_name = "Foo";
    install_settings().version = "1.0";
  }
  // n counts from 1; at() throws on an index past the boxes that were made.
  static const Unit& box(std::size_t n) { return *unit_model().unit(finish_option_boxes().at(n - 1)); }
};

struct BoxCase {
  std::vector<FinishOption> options;
  std::vector<int> tops;
  std::vector<bool> shown;
};

TEST_F(FinishPageTest, CopiesTheTemplateBoxOncePerOptionTickedAndPlacedDownward) {
  const BoxCase cases[] = {
      {{{"Run", "a.exe", true}, {"File", "b.txt", true}, {"Web", "http://x", true}}, {48, 74, 100}, {true, true, true}},
      {{{"Web", "http://x", true}}, {48}, {true}},
      {{{"File", "b.txt", false}, {"Web", "http://x", true}}, {48, 74}, {false, true}},
      {{}, {}, {}},
  };
  for (const BoxCase& c : cases) {
    // Each case drops the previous case's state and reruns SetUp, so its window, settings and box
    // list start fresh within the one test.
    const FreshProcessState fresh;  // each case on a window and lists of its own
    SetUp();
    finish_options() = c.options;
    show_finish_page();
    ASSERT_EQ(finish_option_boxes().size(), c.options.size());
    for (std::size_t n = 1; n <= c.options.size(); ++n) {
      const Unit& copy = box(n);
      EXPECT_EQ(copy.kind, UnitKind::check_box);
      EXPECT_EQ(copy.top, c.tops[n - 1]);
      EXPECT_EQ(copy.left, 32);
      EXPECT_EQ(copy.width, 296);
      EXPECT_EQ(copy.height, 24);
      EXPECT_EQ(copy.visible, c.shown[n - 1]);
      EXPECT_TRUE(copy.ticked) << "hidden boxes stay ticked too";
      EXPECT_EQ(copy.caption, c.options[n - 1].title);
    }
    // The template stays hidden whether or not any copies were made.
    EXPECT_FALSE(visible(finish_box_template_name));
  }
}

TEST_F(FinishPageTest, ShowsPageFourWithTheCompletionText) {
  // The progress page is shown first, so the test can see the finish page hide the progress bar
  // and the status line.
  show_wizard_page(progress_page);
  show_finish_page();
  EXPECT_TRUE(visible(finish_button_name));
  EXPECT_FALSE(visible(progress_bar_name));
  EXPECT_FALSE(visible(status_line_name));
  EXPECT_TRUE(visible(info_label_name));
  EXPECT_EQ(unit(info_label_name).caption, installed_word + "Foo 1.0");
}

TEST_F(FinishPageTest, AfterAFailedExtractionSaysSoAndOffersNothing) {
  finish_options() = {{"Run", "a.exe", true}, {"Web", "http://x", true}};
  install_outcome().extraction_failed = true;
  show_finish_page();
  // Options were set, yet the failed extraction leaves the box list empty.
  EXPECT_TRUE(finish_option_boxes().empty());
  EXPECT_EQ(unit(info_label_name).caption, failed_word + "Foo 1.0");
  EXPECT_TRUE(visible(finish_button_name));
}

}  // namespace
