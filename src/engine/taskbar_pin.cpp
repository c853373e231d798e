#include "engine/taskbar_pin.h"

void invoke_taskbar_pin_verb(const Text&, const Text&, bool) {}

Text get_quick_launch_dir() { return {}; }
