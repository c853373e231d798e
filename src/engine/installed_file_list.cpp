#include "engine/installed_file_list.h"

#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "package/install_settings.h"
#include "package/named_section.h"
#include "platform/files.h"

void write_installed_file_list() {
  const Text& dir = install_settings().install_path;
  InstalledFileLog& log = installed_file_log();
  log.log_text += dir + record_file_suffix + line_break + dir + uninstaller_file_suffix;

  const Text record_path = dir + record_file_suffix;
  Bytes record;
  write_named_section(read_whole_file(record_path), to_bytes(installed_files_section), to_bytes(log.log_text), record);
  // A failed write leaves the uninstaller without its file list; nothing more can be done.
  write_whole_file(record_path, record);
}
