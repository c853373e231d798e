#pragma once
// A named text of the program, declared in a subsystem's *_texts.h as
//   SETUP_TEXT(name, "GBK bytes");
// and defined once, by the *_texts.cpp that includes its header with SETUP_DEFINE_TEXTS
// defined. Inline definitions in the header would construct every text, and register
// its destructor, again in each file that includes the header (a quarter of setup.exe).
#include "platform/bytes.h"

#ifdef SETUP_DEFINE_TEXTS
// Constructed before any other static object, whose initialiser may read a text.
#define SETUP_TEXT(name, ...) extern const Text name __attribute__((init_priority(200))) = __VA_ARGS__
#else
#define SETUP_TEXT(name, ...) extern const Text name
#endif
