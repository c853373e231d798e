// The one definition of each of the wizard's texts.
#include "platform/text_define.h"
#include "wizard/wizard_texts.h"
