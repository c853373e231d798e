#pragma once
#include "platform/bytes.h"

// Creates every missing level of an absolute drive path ("C:\a\b"). False for a share
// path, a relative path, an empty, "." or ".." level, or a level that cannot be made;
// levels created before the failure remain. The drive root is never tested or created.
bool create_directory_chain(const Text& path);
