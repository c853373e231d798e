// The one definition of each of the package's texts.
#define SETUP_DEFINE_TEXTS
#include "package/package_texts.h"
