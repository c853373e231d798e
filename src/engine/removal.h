#pragma once
// The removal of an installed product, from its taskbar pin to the empty directories
// of its install tree, then the completion state. Nothing is reported and no step stops
// it; what the checks of removal_checks.h refuse is left alone without a status text.
void remove_installed_product();
