#pragma once
// The program's own texts at start-up, as GBK bytes.
#include "package/package_texts.h"

// The caption of the window template, until the package names the product.
inline const Text& template_caption = setup_program_caption;
