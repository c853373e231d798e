#pragma once
// What the install set-up writes into the window's units: the settings as the user
// first sees them.
#include "package/install_settings.h"

// The left position that puts a unit out of the visible window.
constexpr int out_of_view_left = 999;

// The directory field's text, the licence viewer's text and display flag, and without a
// licence the licence box and its label moved out of view (the box stays ticked).
void show_install_settings(const InstallSettings& settings);

// The window's icon, caption (name immediately followed by version) and background.
void show_window_settings(const InstallSettings& settings, const InterfacePictures& pictures);

// The three shortcut boxes from 基本组件勾选: only when it holds exactly three parts
// joined by "，"; otherwise they keep their template state.
void tick_default_shortcuts(const Text& default_shortcuts);

// The background picture of 窗口EX1.
void show_background_picture(const Bytes& big_picture);
