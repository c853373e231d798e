#include "engine/install_outcome.h"

InstallOutcome& install_outcome() {
  static InstallOutcome outcome;
  return outcome;
}
