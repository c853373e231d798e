#pragma once
// Fills InstallSettings, InterfacePictures and the package lists from the work
// directory. Install mode only.
void load_install_settings();

// Empties what load_install_settings fills: the exit routine, and tests between runs.
void release_install_settings();
