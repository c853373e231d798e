#pragma once
// Page 4: the completion text and one ticked copy of 初始化的选择框 per finish option;
// its button opens every ticked option's target and ends the program.
#include <vector>

#include "platform/bytes.h"
#include "platform/ui/unit.h"

// The copies, element n - 1 made for finish option n; rebuilt by each show_finish_page.
// A view into the bound WizardState (wizard_state.h).
std::vector<UnitId>& finish_option_boxes();

// After a failed extraction the page says so and offers no option.
void show_finish_page();

// Copy n (1-based) at top 48 + 26 * (n - 1), visible as show says, captioned with title.
void add_finish_option_box(const Text& title, bool show, int n);

// The click of 四_按钮_完成安装: opens each ticked box's target, then ends the program.
void handle_finish_click();
