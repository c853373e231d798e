#pragma once
#include "platform/bytes.h"

// A small modal window: the title, one entry (masked when asked), OK and Cancel.
// True and the typed text on OK or Enter; false on Cancel, Escape or closing.
bool run_input_box(const Text& title, bool masked, Text& answer);
