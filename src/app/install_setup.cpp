/*
 * Prepares the install window from the package. The settings are loaded first because every later
 * step reads them, and they are then shown along with the skin, the pictures and the default
 * shortcuts. finish_install_window repeats only the background picture.
 */
#include "app/install_setup.h"

#include "package/data_ini_texts.h"
#include "package/install_setting.h"
#include "package/install_settings.h"
#include "package/install_settings_loader.h"
#include "package/setup_state.h"
#include "platform/runtime_texts.h"
#include "wizard/install_controls.h"
#include "wizard/skins.h"

void set_up_install_window(PackageState& package) {
  load_install_settings(package);
  const InstallSettings& settings = package.settings;
  show_install_settings(settings);
  load_skin(Text());
  const InterfacePictures& pictures = package.pictures;
  show_window_settings(settings, pictures);
  tick_default_shortcuts(read_install_setting(key_default_shortcuts));

  SetupState& state = package.setup;
  // install_mode and finish_page_flag are read from the install settings only while they are still
  // unset, so a value already in the state wins. Any finish-page setting other than true_text
  // means ending the program.
  if (state.install_mode.empty()) state.install_mode = read_install_setting(key_install_mode);
  if (state.finish_page_flag == finish_page_undecided)
    state.finish_page_flag = read_install_setting(key_finish_page) == true_text ? finish_page_show
                                                                                 : finish_page_end_program;
  show_background_picture(pictures.big_picture);
}

void finish_install_window(const InterfacePictures& pictures) { show_background_picture(pictures.big_picture); }
