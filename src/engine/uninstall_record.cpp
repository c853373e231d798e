#include "engine/uninstall_record.h"

#include "engine/engine_texts.h"
#include "engine/registry_list.h"
#include "engine/uninstall_record_entries.h"
#include "engine/uninstaller_image.h"
#include "package/install_settings.h"
#include "package/package_texts.h"
#include "package/shortcut_records.h"
#include "platform/ignore_failure.h"
#include "platform/ini_file.h"
#include "platform/program.h"
#include "platform/registry.h"
#include "wizard/status_line.h"

void create_uninstaller() {
  const InstallSettings& settings = install_settings();
  const InterfacePictures& pictures = interface_pictures();
  const Text& dir = settings.install_path;
  const Text record_path = dir + record_file_suffix;
  const Text uninstaller_path = dir + uninstaller_file_suffix;

  // A value or key that cannot be written (no right to the machine's keys) leaves the
  // entry incomplete; the install goes on with nobody to tell.
  for (const SettingPair& setting : uninstall_record_settings(settings, dir, shortcut_records()))
    ignore_failure(write_ini_value(record_path, record_section, setting.key, setting.value));

  const Text key = product_uninstall_key_path + settings.product_name + "\\";
  const auto write_value = [&](const Text& name, const auto& value) {
    ignore_failure(write_registry_item(registry_local_machine, key + name, value));
  };
  write_value(value_display_icon, dir + "\\" + settings.main_program);
  write_value(value_company, settings.company);
  write_value(value_display_name, settings.product_name + " " + settings.version);
  write_value(value_display_version, settings.version);
  write_value(uninstall_string_value, uninstaller_path);
  write_value(value_small_picture, pictures.small_picture);
  write_value(value_big_picture, pictures.big_picture);

  show_status_text(creating_uninstaller_status + uninstaller_path);
  write_uninstaller_image(program_directory() + "\\" + program_file_name(), uninstaller_path,
                          pictures.uninstaller_icon);
  apply_registry_entries();
}
