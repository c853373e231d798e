#include "wizard/close_question.h"

#include <utility>

#include "engine/install_interruptions.h"
#include "package/install_settings.h"
#include "platform/ui/property_numbers.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/window_units.h"
#include "wizard/window_handlers.h"
#include "wizard/wizard_state.h"
#include "wizard/wizard_texts.h"

namespace {

std::function<void()>& quit_cleanup() { return wizard_state().quit_cleanup; }

}  // namespace

void register_quit_cleanup(std::function<void()> cleanup) { quit_cleanup() = std::move(cleanup); }

bool confirm_quit() {
  UserDialogs& dialogs = user_dialogs();
  dialogs.beep();
  const InstallSettings& settings = install_settings();
  const Text question = quit_question_start + settings.product_name + settings.version + quit_question_end;
  const Text title = property_as_text(read_unit_property(window_unit, window_caption_property));
  if (dialogs.message_box(question, title, MessageButtons::yes_no, MessageIcon::exclamation) != answer_yes) {
    return false;
  }
  // Ending here would cut the extraction off in the middle of a file: it stops at its
  // next report, and the install routine ends the program once it has.
  if (request_install_cancel()) return false;
  if (quit_cleanup()) quit_cleanup()();
  end_program();
}

bool handle_window_closing() { return confirm_quit(); }

void handle_close_click() { handle_window_closing(); }
