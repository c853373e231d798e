/*
 * Releases a library handle with FreeLibrary; a zero handle is ignored.
 */
#include "platform/library_release.h"

#include <windows.h>

void release_library(LibraryHandle library) {
  if (library != 0) FreeLibrary(reinterpret_cast<HMODULE>(library));
}
