#pragma once
// Messages to the user that need no answer but their acknowledgement.
#include "platform/bytes.h"

// A modal message with the error icon and one OK button; returns once it is closed.
void show_error_message(const Text& text, const Text& caption);
