#pragma once
// Our archiver library travels inside the program and is written to the temp folder.
#include "platform/bytes.h"

// The path the library is written to at every start: the temp folder + "7-zip32.dll".
Text archiver_dll_path();

// Writes the embedded library to archiver_dll_path(), replacing what is there; false
// when the write fails (another running instance may hold the file).
bool write_archiver_dll();

struct ArchiverFunctions {
  // int SevenZip(window, command text, output buffer, buffer size)
  void* seven_zip = nullptr;
  // BOOL SevenZipSetOwnerWindowEx(window, callback)
  void* set_owner_window_ex = nullptr;
  bool loaded() const { return seven_zip != nullptr && set_owner_window_ex != nullptr; }
};

// Binds the library on first use and keeps it loaded until the program ends. Only a
// file whose bytes are exactly the embedded library is loaded: when the temp folder's
// copy differs, the block is written under a fresh temp name and that file is loaded.
const ArchiverFunctions& archiver_functions();
