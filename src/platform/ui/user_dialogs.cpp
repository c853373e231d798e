/*
 * Routes every user dialog through the installed UserDialogs. Until one is installed, a silent set
 * answers none, cancels input, picks no folder and exits with code 0.
 */
#include "platform/ui/user_dialogs.h"

#include <cstdlib>

namespace {

constexpr int silent_exit_code = 0;

class SilentDialogs final : public UserDialogs {
 public:
  int message_box(const Text&, const Text&, MessageButtons, MessageIcon) override { return answer_none; }
  bool input_box(const Text&, int, Text&) override { return false; }
  Text browse_for_folder(const Text&) override { return {}; }
  void beep() override {}
  void process_events() override {}
  [[noreturn]] void exit_program() override { std::exit(silent_exit_code); }
};

SilentDialogs silent_dialogs;
UserDialogs* installed = nullptr;

}  // namespace

UserDialogs& user_dialogs() { return installed ? *installed : silent_dialogs; }

void install_user_dialogs(UserDialogs* dialogs) { installed = dialogs; }

// Goes through user_dialogs(), so with nothing installed the silent set ends the process.
void end_program() {
  user_dialogs().exit_program();
  // An exit that came back would leave the program running past its end.
  std::abort();
}
