// The one definition of each of the package's texts.
#include "platform/text_define.h"
#include "package/package_texts.h"
