#include "engine/uninstall_state.h"

UninstallState& uninstall_state() {
  static UninstallState state;
  return state;
}

Text uninstall_directory() {
  const TextArray& arguments = uninstall_state().arguments;
  return arguments.size() >= 2 ? arguments[1] : Text();
}
