#include "package/archiver_library.h"

#include "package/embedded_archiver_dll.h"
#include "package/package_texts.h"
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

bool write_archiver_dll() {
  // Only as a new file in place of a plain old one: a link planted under the name is
  // neither written through nor loaded, and the binding then takes a private copy.
  const Text path = archiver_dll_path();
  return remove_plain_file(path) && write_new_file(path, embedded_archiver_dll_bytes());
}

ArchiverBinding::ArchiverBinding() {
  if (const LibraryHandle library = shared_library()) {
    functions_ = functions_of(library);
    return;
  }
  // The shared copy is foreign, a link or unreadable: never load it, use a private one
  // in a directory made fresh for it, which nothing else can have touched.
  private_folder_ = make_fresh_directory(special_folder_path(special_folder_temp));
  if (private_folder_.empty()) return;
  const Text copy = private_folder_ + "\\" + archiver_dll_file_name;
  if (write_new_file(copy, embedded_archiver_dll_bytes())) private_library_ = load_embedded_copy(copy);
  functions_ = functions_of(private_library_);
}

ArchiverBinding::~ArchiverBinding() {
  if (private_folder_.empty()) return;
  release_library(private_library_);
  delete_directory(private_folder_);
}
