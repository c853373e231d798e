#include "engine/uninstall_record.h"

#include "engine/engine_texts.h"
#include "engine/registry_list.h"
#include "engine/uninstall_record_entries.h"
#include "engine/uninstaller_image.h"
#include "package/install_settings.h"
#include "package/package_texts.h"
#include "package/shortcut_records.h"
#include "platform/ini_file.h"
#include "platform/program.h"
#include "platform/registry.h"

void create_uninstaller(InstallView& view) {
  const InstallSettings& settings = install_settings();
  const InterfacePictures& pictures = interface_pictures();
  const Text& dir = settings.install_path;
  const Text record_path = dir + record_file_suffix;
  const Text uninstaller_path = dir + uninstaller_file_suffix;

  for (const SettingPair& setting : uninstall_record_settings(settings, dir, shortcut_records()))
    write_ini_value(record_path, record_section, setting.key, setting.value);

  const Text key = product_uninstall_key_path + settings.product_name + "\\";
  write_registry_item(registry_local_machine, key + value_display_icon, dir + "\\" + settings.main_program);
  write_registry_item(registry_local_machine, key + value_company, settings.company);
  write_registry_item(registry_local_machine, key + value_display_name, settings.product_name + " " + settings.version);
  write_registry_item(registry_local_machine, key + value_display_version, settings.version);
  write_registry_item(registry_local_machine, key + uninstall_string_value, uninstaller_path);
  write_registry_item(registry_local_machine, key + value_small_picture, pictures.small_picture);
  write_registry_item(registry_local_machine, key + value_big_picture, pictures.big_picture);

  view.show_status(creating_uninstaller_status + uninstaller_path);
  write_uninstaller_image(program_directory() + "\\" + program_file_name(), uninstaller_path,
                          pictures.uninstaller_icon);
  apply_registry_entries();
}
