/*
 * Reads a boolean setting by exact comparison with one true text.
 */
#include "package/true_text.h"

#include "package/data_ini_texts.h"

bool is_true_text(const Text& text) { return text == true_text; }
