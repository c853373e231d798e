#include "engine/packaged_dll_calls.h"

#include <new>

#include "engine/dll_parameters.h"
#include "engine/engine_texts.h"
#include "package/data_ini_texts.h"
#include "package/setup_state.h"
#include "platform/call_by_address.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/library.h"
#include "platform/shell_folders.h"

namespace {

// Empty when the system names no temp folder: the folder is emptied before every DLL,
// so it must never fall back to a relative path.
Text plugin_folder() {
  const Text temp_folder = special_folder_path(special_folder_temp);
  return temp_folder.empty() ? Text() : temp_folder + dll_plugin_folder_name;
}

// The folder a DLL is written to, emptied first. A link planted under the plug-in
// folder's name is neither emptied nor written through: a directory made fresh in the
// temp folder stands in for it.
Text emptied_plugin_folder() {
  const Text temp_folder = special_folder_path(special_folder_temp);
  return temp_folder.empty() ? Text() : own_directory_in(temp_folder, dll_plugin_folder_name, true);
}

}  // namespace

void invoke_packaged_dll_function(const PackagedDllCall& call) {
  // Not a DLL at all: nothing to write or load.
  if (call.dll_image.empty()) return;
  // The files of DLLs still loaded cannot be deleted and stay, so each DLL of this run
  // gets a name of its own.
  const Text folder = emptied_plugin_folder();
  if (folder.empty()) return;
  const Text path = temp_file_name(folder);
  if (path.empty() || !write_new_file(path, call.dll_image)) return;

  const LibraryHandle library = load_library_at_path(path);
  if (library == 0 || call.function_name.empty()) return;
  const void* function = library_function(library, call.function_name.c_str());
  if (function == nullptr) return;

  // The texts and buffers the addresses point into live here until the call returns.
  const DllParameters parameters = parse_dll_parameters(call.parameter_text);
  OptionalCallArguments arguments;
  for (std::size_t k = 0; k < parameters.size(); ++k) arguments[k] = {dll_argument(parameters[k]), true};
  CallArgument ignored_result = 0;
  // Fails only for a null function, which was checked above.
  ignore_failure(invoke_with_optional_args(function, false, ignored_result, arguments));
}

void run_startup_dll_calls(const SetupState& state) {
  const Text& work_dir = state.work_dir;
  const Bytes images_file = read_whole_file(work_dir + dll_images_file_name);
  const Bytes settings_file = read_whole_file(work_dir + dll_parameters_file);
  // Made at every start, also without DLLs to call; making a folder writes through nothing.
  const Text folder = plugin_folder();
  // Also false when it stands from an earlier run; each call checks its own place.
  if (!folder.empty()) ignore_failure(create_directory(folder));
  if (images_file.empty()) return;
  try {
    for (const PackagedDllCall& call : packaged_dll_calls(images_file, settings_file)) {
      invoke_packaged_dll_function(call);
    }
  } catch (const std::bad_alloc&) {
    // Pieces too big to hold are passed over like any other failure: the start-up goes on.
  }
}
