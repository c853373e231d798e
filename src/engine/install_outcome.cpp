/*
 * Returns the install outcome held in the bound engine state.
 */
#include "engine/install_outcome.h"

#include "engine/engine_state.h"

InstallOutcome& install_outcome() { return engine_state().outcome; }
