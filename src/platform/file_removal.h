#pragma once
// Removing a single file.
#include "platform/bytes.h"

// Deletes the file; true when no file of that name is left (also when there was none).
bool delete_file(const Text& path);

// Has the system delete the file (or empty directory) when it next starts, for one that
// is in use now. Needs the right to write the system's list of such deletions, which an
// administrator has; false without it.
bool schedule_removal_at_restart(const Text& path);
