/*
 * Compares a shell verb's name with a pin caption that is not empty.
 */
#include "engine/pin_verb.h"

bool is_pin_verb(const Text& verb_name, const Text& caption) { return !caption.empty() && verb_name == caption; }
