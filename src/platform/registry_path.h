#pragma once
// Which registry keys a removal may delete as a whole.
#include "platform/bytes.h"

// True when the path names a key at least two levels below its root: a root itself
// ("" or "\") and a key right below it (such as "SOFTWARE") are never deleted whole.
// Empty components (repeated or trailing backslashes) do not count as levels.
bool is_deletable_registry_key(const Text& path);
