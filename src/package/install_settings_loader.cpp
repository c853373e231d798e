/*
 * Fills a PackageState from the run's work directory. It reads the install keys of data.ini and
 * the interface pictures, then the earlier installation's uninstall string, the licence text, the
 * three package lists and the registry list file. release_install_settings resets each of those
 * parts to its empty value.
 */
#include "package/install_settings_loader.h"

#include "package/data_ini_texts.h"
#include "package/finish_options.h"
#include "package/install_directory_offer.h"
#include "package/install_setting.h"
#include "package/install_settings.h"
#include "package/licence_text.h"
#include "package/package_lists_loader.h"
#include "package/run_command_list.h"
#include "package/shortcut_records.h"
#include "package/uninstall_key_texts.h"
#include "platform/registry.h"
#include "platform/text_values.h"

void load_install_settings(PackageState& package) {
  InstallSettings& settings = package.settings;
  InterfacePictures& pictures = package.pictures;
  settings.product_name = read_install_setting(key_product_name);
  settings.company = read_install_setting(key_company);
  settings.version = read_install_setting(key_version);
  settings.password_digest = read_install_setting(key_password_digest);
  settings.main_program = read_install_setting(key_main_program);

  pictures.small_picture = read_work_file(small_picture_file);
  pictures.big_picture = read_work_file(big_picture_file);
  pictures.uninstaller_icon = read_work_file(uninstaller_icon_file);
  pictures.install_picture = read_work_file(install_picture_file);

  // Needs the product name read first, since the product name is part of the registry key path; a
  // product with no earlier installation gives empty text.
  const Text uninstall_string = read_registry_item_text(
      registry_local_machine, uninstall_key_path + settings.product_name + "\\" + uninstall_string_value);
  settings.auto_append_name = is_true_text(read_install_setting(key_auto_append_name));
  // The earlier installation's directory wins over data.ini's install path.
  settings.install_path = offered_install_directory(uninstall_string, read_install_setting(key_install_path));

  pictures.window_icon = read_work_file(window_icon_file);
  // The licence is a named section inside data.ini's raw bytes, so it is cut from the whole file
  // rather than read as a key.
  settings.licence_text = licence_text_of(read_work_file(data_ini_file));

  // The lists go straight into the package passed in, beside the settings filled above.
  load_shortcut_records(package);
  load_finish_options(package);
  load_run_lists(package);
  settings.registry_file = read_work_file(registry_list_file);
}

void release_install_settings(PackageState& package) {
  package.settings = InstallSettings{};
  package.pictures = InterfacePictures{};
  package.shortcut_records.clear();
  package.finish_options.clear();
  package.after_extract_commands = RunCommandList{};
  package.uninstall_commands = RunCommandList{};
}
