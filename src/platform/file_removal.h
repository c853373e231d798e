#pragma once
// Removing a single file.
#include "platform/bytes.h"

// Deletes the file; true when no file of that name is left (also when there was none).
bool delete_file(const Text& path);
