#include "package/work_directory.h"

#include "package/archive_header.h"
#include "package/archiver_bridge.h"
#include "package/package_texts.h"
#include "platform/directories.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"
#include "platform/program.h"
#include "platform/shell_folders.h"

Text make_work_directory() {
  const Text temp = special_folder_path(special_folder_temp);
  if (temp.empty()) return {};
  const Text made = make_fresh_directory(temp);
  return made.empty() ? Text() : made + "\\";
}

void unpack_config_archive(SetupState& state, const Bytes& archive) {
  const Text work_dir = make_work_directory();
  if (work_dir.empty()) return;
  state.work_dir = work_dir;
  state.work_dir_made = true;
  const Text archive_path = work_dir + config_archive_file_name;
  if (!write_new_file(archive_path, archive)) return;
  restore_archive_header(archive_path);
  // Failures show up later as missing files, which every reader tolerates.
  run_archiver_command(archive_path, work_dir, false, Text(), nullptr, Text());
}

void delete_work_dir(SetupState& state) {
  if (!state.work_dir_made) return;
  const Text own_directory = program_directory();
  if (state.work_dir == own_directory + "\\" || state.work_dir == own_directory) return;
  // Once gone, the name is free for others: a second call must not remove their folder.
  state.work_dir_made = false;
  ignore_failure(delete_directory(state.work_dir));  // files still in use stay in the temporary folder
}
