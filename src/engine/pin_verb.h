#pragma once
#include "platform/bytes.h"

// True when a shell verb's name is the pin (or unpin) caption, byte for byte with the
// "&" of its accelerator. A caption the system could not give (empty) matches nothing:
// the shell's separators have empty names too, and invoking one is no pin.
bool is_pin_verb(const Text& verb_name, const Text& caption);
