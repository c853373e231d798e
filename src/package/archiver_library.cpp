#include "package/archiver_library.h"

#include "package/embedded_archiver_dll.h"
#include "package/package_texts.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/shell_folders.h"

namespace {

LibraryHandle load_embedded_copy(const Text& path) {
  return load_verified_library(path, embedded_archiver_dll_begin, embedded_archiver_dll_size());
}

LibraryHandle load_archiver_library() {
  if (LibraryHandle library = load_embedded_copy(archiver_dll_path())) return library;
  // The shared copy is foreign or unreadable: never load it, use a private one.
  const Text private_copy = temp_file_name(special_folder_path(special_folder_temp));
  if (private_copy.empty() || !write_whole_file(private_copy, embedded_archiver_dll_bytes())) return 0;
  return load_embedded_copy(private_copy);
}

}  // namespace

Text archiver_dll_path() { return special_folder_path(special_folder_temp) + archiver_dll_file_name; }

bool write_archiver_dll() { return write_whole_file(archiver_dll_path(), embedded_archiver_dll_bytes()); }

const ArchiverFunctions& archiver_functions() {
  static const ArchiverFunctions functions = [] {
    ArchiverFunctions bound;
    const LibraryHandle library = load_archiver_library();
    bound.seven_zip = library_function(library, "SevenZip");
    bound.set_owner_window_ex = library_function(library, "SevenZipSetOwnerWindowEx");
    return bound;
  }();
  return functions;
}
