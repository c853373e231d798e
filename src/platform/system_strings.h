#pragma once
// Texts out of the string tables of the system's own libraries.
#include "platform/bytes.h"

// String resource id of Shell32.dll, loaded from the system directory; empty when the
// library or the string is missing.
Text shell32_string(unsigned id);
