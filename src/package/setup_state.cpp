#include "package/setup_state.h"

SetupState& setup_state() {
  static SetupState state;
  return state;
}
