#include "engine/installed_file_list.h"

#include "engine/engine_texts.h"
#include "engine/extract_progress.h"
#include "engine/removal_record.h"
#include "engine/uninstall_record_file.h"
#include "package/install_settings.h"
#include "package/named_section.h"
#include "platform/files.h"
#include "platform/ignore_failure.h"

void write_installed_file_list(const InstallRun& run) {
  const InstallSettings& settings = run.settings;
  const Text& dir = settings.install_path;
  InstalledFileLog& log = run.file_log;
  const UninstallRecord record(dir);
  log.log_text += record.path() + line_break + uninstaller_path(dir);
  // A failed write leaves the uninstaller without its file list; nothing more can be done.
  ignore_failure(record.write_file_list(log.log_text));
  // The record is complete now: its digest lets the removal tell it from an edited one.
  write_removal_digest(dir, settings.product_name);
}
