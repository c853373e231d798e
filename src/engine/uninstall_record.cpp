#include "engine/uninstall_record.h"

#include "engine/engine_texts.h"
#include "engine/registry_list.h"
#include "engine/uninstall_record_entries.h"
#include "engine/uninstall_record_file.h"
#include "engine/uninstaller_image.h"
#include "package/install_settings.h"
#include "package/shortcut_records.h"
#include "package/uninstall_key_texts.h"
#include "platform/program.h"
#include "platform/registry.h"

void create_uninstaller(const InstallRun& run) {
  const InstallSettings& settings = run.settings;
  const InterfacePictures& pictures = run.pictures;
  const Text& dir = settings.install_path;
  const Text uninstaller = uninstaller_path(dir);

  UninstallRecord(dir).write_head(uninstall_record_settings(settings, dir, run.shortcut_records));

  const Text key = uninstall_key_path + settings.product_name + "\\";
  write_registry_item(registry_local_machine, key + value_display_icon, dir + "\\" + settings.main_program);
  write_registry_item(registry_local_machine, key + value_company, settings.company);
  write_registry_item(registry_local_machine, key + value_display_name, settings.product_name + " " + settings.version);
  write_registry_item(registry_local_machine, key + value_display_version, settings.version);
  write_registry_item(registry_local_machine, key + uninstall_string_value, uninstaller);
  write_registry_item(registry_local_machine, key + value_small_picture, pictures.small_picture);
  write_registry_item(registry_local_machine, key + value_big_picture, pictures.big_picture);

  run.view.show_status(creating_uninstaller_status + uninstaller);
  write_uninstaller_image(program_directory() + "\\" + program_file_name(), uninstaller,
                          pictures.uninstaller_icon);
  apply_registry_entries(run);
}
