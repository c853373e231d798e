/*
 * Defines the accessor that returns the WizardState bound through WizardStateBinding.
 */
#include "wizard/wizard_state.h"

WizardState& wizard_state() { return WizardStateBinding::current(); }
