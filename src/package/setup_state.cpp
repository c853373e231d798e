/*
 * Exposes the run record as the bound package state's setup member.
 */
#include "package/setup_state.h"

#include "package/package_state.h"

SetupState& setup_state() { return package_state().setup; }
