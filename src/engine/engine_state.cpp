/*
 * Returns the EngineState bound through EngineStateBinding, which install_outcome and the other
 * views read.
 */
#include "engine/engine_state.h"

EngineState& engine_state() { return EngineStateBinding::current(); }
