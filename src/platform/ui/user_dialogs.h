#pragma once
// Everything the user answers, and the two calls that let the program wait or end,
// behind one interface: the Win32 build installs the real dialogs, tests a scripted
// double.
#include "platform/bytes.h"

enum class MessageButtons { ok, yes_no };
enum class MessageIcon { none, error, exclamation, information };

// Answers, numbered as Windows numbers them.
constexpr int answer_none = 0;
constexpr int answer_ok = 1;
constexpr int answer_cancel = 2;
constexpr int answer_yes = 6;
constexpr int answer_no = 7;

// The input box's entry mode that masks what is typed.
constexpr int input_mode_masked = 4;

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // A task-modal box without owner window; gives the answer.
  virtual int message_box(const Text& text, const Text& title, MessageButtons buttons, MessageIcon icon) = 0;
  // True and the typed text on OK; false on Cancel.
  virtual bool input_box(const Text& title, int mode, Text& answer) = 0;
  // The chosen file-system folder, or empty when cancelled.
  virtual Text browse_for_folder(const Text& title) = 0;
  virtual void beep() = 0;
  virtual void process_events() = 0;
  [[noreturn]] virtual void exit_program() = 0;
};

// The installed dialogs; until one is installed, a silent set that answers nothing
// and ends the process on exit.
UserDialogs& user_dialogs();
// Not owned; null restores the silent set.
void install_user_dialogs(UserDialogs* dialogs);

// Ends the program through the installed dialogs' exit.
[[noreturn]] void end_program();
