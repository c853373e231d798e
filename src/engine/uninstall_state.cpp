/*
 * Gives the process-wide uninstall state, and the install directory taken from its arguments.
 */
#include "engine/uninstall_state.h"

#include "engine/engine_state.h"

UninstallState& uninstall_state() { return engine_state().uninstall; }

Text uninstall_directory(const UninstallState& state) {
  const TextArray& arguments = state.arguments;
  return arguments.size() >= 2 ? arguments[1] : Text();
}
