#pragma once
#include "platform/bytes.h"

// The variable's value in the program's environment, empty when it is not set. Names
// compare without regard to case, as Windows does.
Text environment_variable(const Text& name);
