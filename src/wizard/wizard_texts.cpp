// The one definition of each of the wizard's texts.
#define SETUP_DEFINE_TEXTS
#include "wizard/wizard_texts.h"
