#include "wizard/install_buttons.h"

#include "engine/install_routine.h"
#include "platform/ui/unit_model.h"
#include "wizard/finish_page.h"
#include "wizard/wizard_texts.h"

namespace {

UnitHandler plain(void (*handler)()) {
  return [handler] {
    handler();
    return true;
  };
}

}  // namespace

void handle_page2_install_click() { handle_install_now_click(); }

void bind_install_buttons() {
  UnitModel& model = unit_model();
  model.bind(model.unit_named(install_button_name), UnitEvent::click, plain(handle_install_now_click));
  model.bind(model.unit_named(page2_install_button_name), UnitEvent::click, plain(handle_page2_install_click));
  model.bind(model.unit_named(finish_button_name), UnitEvent::click, plain(handle_finish_click));
}
