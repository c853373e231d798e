/*
 * Finishes an install's uninstall side in a fixed order: uninst.ini's head, the uninstall key's
 * values in the local-machine hive, the status line, the uninst.exe image, then the registry list.
 * Failures along the way are ignored, so the install goes on with whatever parts were written.
 */
#include "engine/uninstall_record.h"

#include "engine/engine_texts.h"
#include "engine/registry_list.h"
#include "engine/uninstall_record_entries.h"
#include "engine/uninstall_record_file.h"
#include "engine/uninstaller_image.h"
#include "package/install_settings.h"
#include "package/shortcut_records.h"
#include "package/uninstall_key_texts.h"
#include "platform/ignore_failure.h"
#include "platform/program.h"
#include "platform/registry.h"

void create_uninstaller(const InstallRun& run) {
  const InstallSettings& settings = run.settings;
  const InterfacePictures& pictures = run.pictures;
  const Text& dir = settings.install_path;
  const Text uninstaller = uninstaller_path(dir);

  UninstallRecord(dir).write_head(uninstall_record_settings(settings, dir, run.shortcut_records));

  // A value that cannot be written (no right to the machine's keys) leaves the entry
  // incomplete; the install goes on with nobody to tell.
  const Text key = uninstall_key_path + settings.product_name + "\\";
  const auto write_value = [&](const Text& name, const auto& value) {
    ignore_failure(write_registry_item(registry_local_machine, key + name, value));
  };
  write_value(value_display_icon, dir + "\\" + settings.main_program);
  write_value(value_company, settings.company);
  // The display name joins the product name and the version with one space, e.g. "App 1.2".
  write_value(value_display_name, settings.product_name + " " + settings.version);
  write_value(value_display_version, settings.version);
  write_value(uninstall_string_value, uninstaller);
  write_value(value_small_picture, pictures.small_picture);
  write_value(value_big_picture, pictures.big_picture);

  run.view.show_status(creating_uninstaller_status + uninstaller);
  // The uninstaller is built from this running program's own file, up to its config marker, with
  // the uninstall icon patched in.
  write_uninstaller_image(program_directory() + "\\" + program_file_name(), uninstaller,
                          pictures.uninstaller_icon);
  apply_registry_entries(run);
}
