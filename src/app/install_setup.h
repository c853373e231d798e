#pragma once
// The install set-up of the created handler: settings, pictures and lists loaded, and
// the window given the directory and licence, its icon, caption, default choices, skin
// and background picture.

// Everything before the start-up install: loads the settings, skins the window, and
// settles the install mode and the finish-page flag from data.ini where no option did.
void set_up_install_window();

// After the start-up install (or without one): the background picture once more.
void finish_install_window();
