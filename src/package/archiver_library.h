#pragma once
// Our archiver library travels inside the program and is written to the temp folder.
#include "platform/bytes.h"
#include "platform/library.h"

// The path the library is written to at every start: the temp folder + "7-zip32.dll".
Text archiver_dll_path();

// Writes the embedded library to archiver_dll_path() as a new file, in place of a plain
// old file there; false when the name stays taken (another running instance holds the
// file, or a link or folder stands there, which is left alone).
bool write_archiver_dll();

struct ArchiverFunctions {
  // int SevenZip(window, command text, output buffer, buffer size)
  void* seven_zip = nullptr;
  // BOOL SevenZipSetOwnerWindowEx(window, callback)
  void* set_owner_window_ex = nullptr;
  bool loaded() const { return seven_zip != nullptr && set_owner_window_ex != nullptr; }
};

// The window runtime's fault when the library or one of its functions cannot be bound:
// tells the user "无法找到指定DLL库文件…中的输出命令…" (no box in a background install) and
// ends the program with exit_archiver_unbound.
[[noreturn]] void end_with_unbound_archiver(const Text& function);

// The library bound for the runs made while the binding lives. Only a file whose bytes
// are exactly the embedded library is loaded; when neither copy can be bound, the
// binding ends the program through end_with_unbound_archiver. The shared copy in the
// temp folder, once loaded, stays loaded until the program ends. When that copy is
// foreign or a link, the block is written into a directory made fresh in the temp folder
// and loaded from there; that private copy is unloaded and deleted with its directory
// when the binding ends, so none is left behind in the temp folder.
class ArchiverBinding {
 public:
  ArchiverBinding();
  ~ArchiverBinding();
  ArchiverBinding(const ArchiverBinding&) = delete;
  ArchiverBinding& operator=(const ArchiverBinding&) = delete;

  const ArchiverFunctions& functions() const { return functions_; }

 private:
  void release_private_copy();

  ArchiverFunctions functions_;
  LibraryHandle private_library_ = 0;
  Text private_folder_;
};
