#pragma once
// Page 3 with the package's install-time picture, or without its picture box.
#include "platform/bytes.h"

void show_install_picture(const Bytes& install_picture);

// 窗口EX1 redrawn and asked to repaint its background.
void repaint_shadow_window();
