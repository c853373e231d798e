#include <windows.h>

#include <utility>

#include "platform/exit_codes.h"
#include "platform/program.h"

namespace {

UINT exit_code = exit_success;

std::function<void()>& exit_routine() {
  static std::function<void()> routine;
  return routine;
}

}  // namespace

void set_exit_code(int code) { exit_code = static_cast<UINT>(code); }

int pending_exit_code() { return static_cast<int>(exit_code); }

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
