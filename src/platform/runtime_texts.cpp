// The one definition of each of the window runtime's texts.
#include "platform/text_define.h"
#include "platform/runtime_texts.h"
