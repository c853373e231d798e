#pragma once
// The install settings of data.ini and the package's pictures, filled at start-up in
// install mode and read until the program ends. Empty in uninstall mode.
#include "platform/bytes.h"

struct InstallSettings {
  Text product_name;
  Text version;
  Text company;
  Text password_digest;
  Text main_program;
  Text install_path;
  bool auto_append_name = false;
  Text licence_text;
  Bytes registry_file;
};

struct InterfacePictures {
  Bytes window_icon;
  Bytes small_picture;
  Bytes big_picture;
  Bytes uninstaller_icon;
  Bytes install_picture;
  Bytes skin_file;  // the skin bytes: zof.skn, or the uninstall key's copy
};

// The process-wide instances: views into the bound PackageState (package_state.h).
InstallSettings& install_settings();
InterfacePictures& interface_pictures();
