// The one definition of each of the engine's texts.
#define SETUP_DEFINE_TEXTS
#include "engine/engine_texts.h"
