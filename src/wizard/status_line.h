#pragma once
#include "platform/bytes.h"

// Writes one status text into the status line, after handling pending events; dropped
// while the window is minimised.
void show_status_text(const Text& text);
