#include "package/install_settings.h"

InstallSettings& install_settings() {
  static InstallSettings settings;
  return settings;
}

InterfacePictures& interface_pictures() {
  static InterfacePictures pictures;
  return pictures;
}
