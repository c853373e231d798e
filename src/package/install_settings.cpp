/*
 * Hands out the settings and pictures held in the bound package state.
 */
#include "package/install_settings.h"

#include "package/package_state.h"

InstallSettings& install_settings() { return package_state().settings; }

InterfacePictures& interface_pictures() { return package_state().pictures; }
