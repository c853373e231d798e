#pragma once
// The test double of the user's dialogs: answers given in advance, calls recorded, and
// an exit that ends the test's step instead of the process.
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/user_dialogs.h"

// Thrown by the double's exit_program; the test catches it where the program would end.
struct ProgramEnded {};

struct MessageBoxCall {
  Text text;
  Text title;
  MessageButtons buttons;
  MessageIcon icon;
};

class ScriptedDialogs final : public UserDialogs {
 public:
  ScriptedDialogs() { install_user_dialogs(this); }
  ~ScriptedDialogs() override { install_user_dialogs(nullptr); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  std::deque<int> message_answers;                 // none left: answer_none
  std::deque<std::optional<Text>> input_answers;   // nullopt: Cancel
  std::deque<Text> browse_answers;                 // empty text: cancelled

  std::vector<MessageBoxCall> message_boxes;
  std::vector<Text> input_titles;
  std::vector<int> input_modes;
  std::vector<Text> browse_titles;
  int beeps = 0;
  int event_rounds = 0;
  int exits = 0;
  std::vector<Text> journal;  // "beep", "message", "events", "exit" in call order

  int message_box(const Text& text, const Text& title, MessageButtons buttons, MessageIcon icon) override {
    message_boxes.push_back({text, title, buttons, icon});
    journal.emplace_back("message");
    return take(message_answers, answer_none);
  }
  bool input_box(const Text& title, int mode, Text& answer) override {
    input_titles.push_back(title);
    input_modes.push_back(mode);
    const std::optional<Text> given = take(input_answers, std::optional<Text>{});
    if (!given) return false;
    answer = *given;
    return true;
  }
  Text browse_for_folder(const Text& title) override {
    browse_titles.push_back(title);
    return take(browse_answers, Text{});
  }
  void beep() override {
    ++beeps;
    journal.emplace_back("beep");
  }
  void process_events() override {
    ++event_rounds;
    journal.emplace_back("events");
    if (during_events) during_events();
  }
  [[noreturn]] void exit_program() override {
    ++exits;
    journal.emplace_back("exit");
    throw ProgramEnded{};
  }

  // Runs inside process_events, as a pending window message would.
  std::function<void()> during_events;

 private:
  template <typename T>
  static T take(std::deque<T>& answers, T otherwise) {
    if (answers.empty()) return otherwise;
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
};
