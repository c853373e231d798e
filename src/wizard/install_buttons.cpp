/*
 * Binds click handlers after the template has built the units, which are found by name. Both
 * install buttons share one handler that passes the view to the install-now routine, and the
 * finish button runs the finish handler.
 */
#include "wizard/install_buttons.h"

#include "engine/install_routine.h"
#include "platform/ui/unit_model.h"
#include "wizard/finish_page.h"
#include "wizard/wizard_texts.h"

void bind_install_buttons(InstallView& view) {
  UnitModel& model = unit_model();
  // 二_按钮_立即安装 runs the same routine as page 1's install button.
  const UnitHandler install = [&view] {
    handle_install_now_click(view);
    return true;
  };
  model.bind(model.unit_named(install_button_name), UnitEvent::click, install);
  model.bind(model.unit_named(page2_install_button_name), UnitEvent::click, install);
  model.bind(model.unit_named(finish_button_name), UnitEvent::click, [] {
    handle_finish_click();
    return true;
  });
}
