/*
 * Resolves the process-wide package state through its binding.
 */
#include "package/package_state.h"

PackageState& package_state() { return PackageStateBinding::current(); }
