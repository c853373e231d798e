#pragma once
// Unloading a library bound by load_verified_library, for the one library the program
// writes under a private name and removes again once it is no longer needed.
#include "platform/library.h"

// Drops this process's reference; 0 is ignored.
void release_library(LibraryHandle library);
