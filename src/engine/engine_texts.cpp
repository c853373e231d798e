// The one definition of each of the engine's texts.
#include "platform/text_define.h"
#include "engine/engine_texts.h"
