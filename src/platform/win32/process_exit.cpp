#include <windows.h>

#include <utility>

#include "platform/program.h"

namespace {

constexpr UINT normal_exit_code = 0;
UINT exit_code = normal_exit_code;

std::function<void()>& exit_routine() {
  static std::function<void()> routine;
  return routine;
}

}  // namespace

void set_exit_code(int code) { exit_code = static_cast<UINT>(code); }

void register_exit_routine(std::function<void()> routine) { exit_routine() = std::move(routine); }

void exit_program() {
  // Taken out before it runs, so an exit_program reached from inside it cannot run it again.
  std::function<void()> routine = std::exchange(exit_routine(), nullptr);
  if (routine) {
    try {
      routine();
    } catch (...) {
      // The process ends either way; a failed release must not keep it alive.
    }
  }
  ExitProcess(exit_code);
}
