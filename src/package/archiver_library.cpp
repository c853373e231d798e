#include "package/archiver_library.h"

#include "package/archiver_failure.h"
#include "package/embedded_archiver_dll.h"
#include "package/package_texts.h"
#include "package/setup_state.h"
#include "package/startup_options.h"
#include "package/work_directory.h"
#include "platform/directories.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/library.h"
#include "platform/path_on_disk.h"
#include "platform/program.h"
#include "platform/shell_folders.h"
#include "platform/ui/user_dialogs.h"

namespace {

const Text owner_window_function = "SevenZipSetOwnerWindowEx";
const Text run_function = "SevenZip";

LibraryHandle load_embedded_copy(const Text& path) {
  const Bytes& library = embedded_archiver_dll_bytes();
  return library.empty() ? 0 : load_verified_library(path, library.data(), library.size());
}

ArchiverFunctions functions_of(LibraryHandle library) {
  ArchiverFunctions bound;
  bound.seven_zip = library_function(library, run_function.c_str());
  bound.set_owner_window_ex = library_function(library, owner_window_function.c_str());
  return bound;
}

// Bound once and kept: the copy every start writes, when it holds our bytes.
LibraryHandle shared_library() {
  static LibraryHandle library = 0;
  if (library == 0) library = load_embedded_copy(archiver_dll_path());
  return library;
}

// The shared copy as we wrote it: a plain file, no link, with the embedded bytes.
bool holds_our_own_bytes(const Text& path) {
  const Text temp = special_folder_path(special_folder_temp);
  return examine_path_below(temp, path) == PathOnDisk::plain &&
         read_whole_file(path) == embedded_archiver_dll_bytes();
}

// Nobody answers a box in a background install, whether an option or 安装模式 asked for it.
bool runs_in_background() {
  return setup_state().install_mode == install_mode_background ||
         has_command_line_option(join_arguments(command_line_arguments()), option_background_install);
}

}  // namespace

void end_with_unbound_archiver(const Text& function) {
  // At start-up the configuration's work directory is made by now: none is left behind.
  delete_work_dir(setup_state());
  if (!runs_in_background())
    user_dialogs().message_box(fill_in(library_binding_message, {archiver_dll_path(), function}),
                               library_binding_caption, MessageButtons::ok, MessageIcon::error);
  set_exit_code(exit_archiver_unbound);
  end_program();
}

Text archiver_dll_path() { return special_folder_path(special_folder_temp) + archiver_dll_file_name; }

bool write_archiver_dll() {
  // Only as a new file in place of a plain old one: a link planted under the name is
  // neither written through nor loaded, and the binding then takes a private copy.
  const Text path = archiver_dll_path();
  const Bytes& library = embedded_archiver_dll_bytes();
  return !library.empty() && remove_plain_file(path) && write_new_file(path, library);
}

ArchiverBinding::ArchiverBinding() {
  if (const LibraryHandle library = shared_library()) {
    functions_ = functions_of(library);
  } else if (!embedded_archiver_dll_bytes().empty() && !holds_our_own_bytes(archiver_dll_path())) {
    // The shared copy is foreign, a link or unreadable: never load it, use a private one
    // in a directory made fresh for it, which nothing else can have touched. (Our own
    // bytes that would not load would not load from another name either, and a damaged
    // embedded block has no bytes to load at all.)
    private_folder_ = make_fresh_directory(special_folder_path(special_folder_temp));
    if (!private_folder_.empty()) {
      const Text copy = private_folder_ + "\\" + archiver_dll_file_name;
      if (write_new_file(copy, embedded_archiver_dll_bytes())) private_library_ = load_embedded_copy(copy);
    }
    functions_ = functions_of(private_library_);
  }
  if (functions_.loaded()) return;
  // The owner-window call comes first: a library that cannot be loaded at all lacks it.
  const Text& missing = functions_.set_owner_window_ex ? run_function : owner_window_function;
  release_private_copy();
  end_with_unbound_archiver(missing);
}

ArchiverBinding::~ArchiverBinding() { release_private_copy(); }

void ArchiverBinding::release_private_copy() {
  if (private_folder_.empty()) return;
  release_library(private_library_);
  private_library_ = 0;
  ignore_failure(delete_directory(private_folder_));  // a leftover in the temporary folder at worst
  private_folder_.clear();
}
