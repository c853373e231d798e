#include "package/archiver_library.h"

#include "package/embedded_archiver_dll.h"
#include "package/package_texts.h"
#include "platform/file_removal.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/library_release.h"
#include "platform/shell_folders.h"

namespace {

LibraryHandle load_embedded_copy(const Text& path) {
  return load_verified_library(path, embedded_archiver_dll_begin, embedded_archiver_dll_size());
}

ArchiverFunctions functions_of(LibraryHandle library) {
  ArchiverFunctions bound;
  bound.seven_zip = library_function(library, "SevenZip");
  bound.set_owner_window_ex = library_function(library, "SevenZipSetOwnerWindowEx");
  return bound;
}

// Bound once and kept: the copy every start writes, when it holds our bytes.
LibraryHandle shared_library() {
  static LibraryHandle library = 0;
  if (library == 0) library = load_embedded_copy(archiver_dll_path());
  return library;
}

}  // namespace

Text archiver_dll_path() { return special_folder_path(special_folder_temp) + archiver_dll_file_name; }

bool write_archiver_dll() { return write_whole_file(archiver_dll_path(), embedded_archiver_dll_bytes()); }

ArchiverBinding::ArchiverBinding() {
  if (const LibraryHandle library = shared_library()) {
    functions_ = functions_of(library);
    return;
  }
  // The shared copy is foreign or unreadable: never load it, use a private one.
  private_copy_ = temp_file_name(special_folder_path(special_folder_temp));
  if (private_copy_.empty()) return;
  if (write_whole_file(private_copy_, embedded_archiver_dll_bytes())) private_library_ = load_embedded_copy(private_copy_);
  functions_ = functions_of(private_library_);
}

ArchiverBinding::~ArchiverBinding() {
  if (private_copy_.empty()) return;
  release_library(private_library_);
  delete_file(private_copy_);
}
