#include "engine/uninstaller_start.h"

#include "engine/engine_texts.h"
#include "engine/relaunch_command.h"
#include "engine/uninstall_record_file.h"
#include "engine/uninstall_state.h"
#include "package/uninstall_key_texts.h"
#include "platform/files.h"
#include "platform/held_file.h"
#include "platform/ini_file.h"
#include "platform/processes.h"
#include "platform/program.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"

namespace {

// Starts the copy only while nobody else can change it, and only when it holds what
// this run wrote: an earlier copy or a planted file of that name is never started.
bool start_held_copy(const Text& copy, const Bytes& image, const Text& command_line) {
  const HeldFile held(copy);
  if (!held.is_held() || held.read_all() != image) return false;
  return run_program(command_line, false, show_mode_normal);
}

}  // namespace

Text relaunch_from_temp_folder(const Text& program_file, const Text& directory, const Text& temp_folder) {
  const UninstallRecordContents record = UninstallRecord(directory).read();
  const Text& recorded_path = record.recorded_directory;
  uninstall_state().product_name = record.product_name;
  const Text name = relaunch_copy_name(uninstall_state().product_name);
  const Bytes image = read_whole_file(program_file);

  if (image.empty()) return {};
  // Written only as a new file: whatever stands under the usual name is never written
  // through, and when the name stays taken a fresh directory there takes the copy.
  return write_file_in_own_place(temp_folder, name, image, [&](const Text& copy) {
    return start_held_copy(copy, image, relaunch_command_line(copy, recorded_path, directory));
  });
}

void show_uninstall_page(InstallView& view, const Text& install_directory) {
  UninstallState& state = uninstall_state();
  const UninstallRecordContents record = UninstallRecord(install_directory).read();
  state.product_name = record.product_name;
  state.version = record.version;
  const Text product = state.product_name + state.version;
  view.show_uninstall_page(product + uninstall_caption_suffix, uninstall_info_start + product + uninstall_info_end,
                           read_registry_item_bytes(registry_local_machine,
                                                    uninstall_key_path + state.product_name + "\\" + value_big_picture),
                           install_directory);
}

void start_uninstall_mode(InstallView& view) {
  UninstallState& state = uninstall_state();
  state.arguments = command_line_arguments();
  view.set_up_uninstall_controls();
  if (state.arguments.empty()) {
    const Text directory = program_directory();
    relaunch_from_temp_folder(directory + "\\" + program_file_name(), directory,
                              special_folder_path(special_folder_temp));
    exit_program();
  }
  show_uninstall_page(view, uninstall_directory());
}
