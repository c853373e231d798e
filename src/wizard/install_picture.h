#pragma once
// Page 3 with the package's install-time picture, or without its picture box.
#include "platform/bytes.h"

void show_install_picture(const Bytes& install_picture);
