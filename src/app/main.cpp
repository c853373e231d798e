// The program's entry: the start-up order of the window runtime, then its message loop.
#include <windows.h>

#include "app/app_texts.h"
#include "app/setup_process.h"
#include "app/startup.h"
#include "package/setup_mode.h"
#include "platform/exit_codes.h"
#include "platform/ignore_failure.h"
#include "platform/library.h"
#include "platform/main_window.h"
#include "platform/program.h"
#include "platform/win32/ui/win32_dialogs.h"
#include "platform/win32/ui/window_renderer.h"
#include "wizard/install_buttons.h"
#include "wizard/window_template.h"

namespace {

int run_program() {
  // The process-wide state, for the whole run: the program ends by exit_program, from
  // inside this frame, which therefore outlives every call that reaches the state.
  SetupProcess process;
  if (!check_startup_paths()) return exit_unusable_paths;
  enter_program_directory();
  register_exit_routine([&process] { release_process_state(process); });
  install_archiver_dll();
  install_win32_dialogs();
  build_window_template();
  bind_install_buttons(process.view, process.package, process.engine);
  if (!create_main_window(template_caption) || !attach_window_renderer()) {
    // Without its window the program can do nothing; say so by the exit code.
    release_process_state(process);
    return exit_no_window;
  }
  handle_window_created(process);
  run_message_loop();
  exit_program();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything can bind a library: the system libraries are delay-loaded, and
  // the program's folder and the temp folder are places anyone may drop a DLL into.
  // Where the system cannot limit it (no SetDefaultDllDirectories), the current directory
  // is still left out of the search, and every library of ours is loaded by full path.
  ignore_failure(limit_library_search_to_system32());
  bind_late_system_libraries();
  try {
    return run_program();
  } catch (...) {
    // A fault that escaped every subsystem: end quietly with a failure code rather
    // than the C++ runtime's abort box.
    return exit_internal_fault;
  }
}
