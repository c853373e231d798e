#include "engine/installed_file_list.h"

#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "engine/removal_record.h"
#include "package/install_settings.h"
#include "package/named_section.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"

void write_installed_file_list() {
  const InstallSettings& settings = install_settings();
  const Text& dir = settings.install_path;
  InstalledFileLog& log = installed_file_log();
  log.log_text += dir + record_file_suffix + line_break + dir + uninstaller_file_suffix;

  const Text record_path = dir + record_file_suffix;
  Bytes record;
  write_named_section(read_whole_file(record_path), to_bytes(installed_files_section), to_bytes(log.log_text), record);
  // A failed write leaves the uninstaller without its file list; nothing more can be done.
  ignore_failure(write_whole_file(record_path, record));
  // The record is complete now: its digest lets the removal tell it from an edited one.
  write_removal_digest(dir, settings.product_name);
}
