// Included by a *_texts.cpp right before the one texts header it defines: the SETUP_TEXT
// lines read after it are definitions. No include guard: each texts file includes it once.
#include "platform/text_constant.h"

#undef SETUP_TEXT_FORM
#define SETUP_TEXT_FORM SETUP_TEXT_DEFINITION
