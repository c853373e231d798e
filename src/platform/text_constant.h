#pragma once
// A named text of the program, declared in a subsystem's *_texts.h as
//   SETUP_TEXT(name, "GBK bytes");
// and defined once, by the *_texts.cpp that includes its header after
//   #include "platform/text_define.h"
// Inline definitions in the header would construct every text, and register its
// destructor, again in each file that includes the header (a quarter of setup.exe).
#include "platform/bytes.h"

#define SETUP_TEXT_DECLARATION(name, ...) extern const Text name
// Constructed before any other static object, whose initialiser may read a text.
#define SETUP_TEXT_DEFINITION(name, ...) extern const Text name __attribute__((init_priority(200))) = __VA_ARGS__
// Which of the two a text line is, is decided where it is read: a texts file may include
// other texts headers (declared only) before the one it defines.
#define SETUP_TEXT(name, ...) SETUP_TEXT_FORM(name, __VA_ARGS__)
#define SETUP_TEXT_FORM SETUP_TEXT_DECLARATION
