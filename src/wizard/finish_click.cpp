// The finish button's actions go through the shell, so they live with the Win32 build.
#include "package/finish_options.h"
#include "package/install_settings.h"
#include "package/package_texts.h"
#include "platform/ignore_failure.h"
#include "platform/processes.h"
#include "platform/text.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/window_units.h"
#include "wizard/finish_page.h"

void handle_finish_click() {
  const std::vector<UnitId>& boxes = finish_option_boxes();
  const std::vector<FinishOption>& options = finish_options();
  for (std::size_t i = 0; i < boxes.size() && i < options.size(); ++i) {
    // A hidden box cannot be unticked, so its target is opened too.
    if (!property_as_bool(read_unit_property(boxes[i], check_ticked_property))) continue;
    const Text target = replace_text(options[i].target, install_location_placeholder, install_settings().install_path);
    // The shell reports what it could not open to nobody: the next target still follows.
    ignore_failure(shell_execute(Text(), target, Text(), Text(), show_mode_normal));
  }
  end_program();
}
