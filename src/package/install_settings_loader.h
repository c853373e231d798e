#pragma once
// Fills InstallSettings, InterfacePictures and the package lists from the work
// directory, and writes the directory field and the licence view. Install mode only.
void load_install_settings();
