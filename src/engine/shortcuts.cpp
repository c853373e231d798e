#include "engine/shortcuts.h"

void create_shortcuts() {}
