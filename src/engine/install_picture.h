#pragma once
// Page 3 with the package's install-time picture, or without its picture box.
void show_install_picture();
