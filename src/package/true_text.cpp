#include "package/true_text.h"

#include "package/package_texts.h"

bool is_true_text(const Text& text) { return text == true_text; }
