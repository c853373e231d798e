#pragma once
// uninst.exe: the setup program's executable image with the uninstaller icon put in and
// a mode field of its own behind it.
#include "platform/bytes.h"

// Those bytes of the file; empty when the marker is absent or the file stays empty.
// A marker split across two chunks is found.
Bytes read_file_prefix_before_marker(const Text& path, const Bytes& marker);

// Puts the icon file's image into the executable's RT_ICON 1 in place. An image longer
// than the program's icon keeps the program's icon; a file without that resource is
// left as it is.
void patch_uninstaller_icon(const Bytes& icon_file, const Text& executable_path);

// Appends 00, "VUQ-mark=配置包A", 01, the mode word, "VUQ-mark=配置包B", 01; false when
// the file cannot be opened or not every byte was written.
bool append_config_package_field(const Text& path, const Bytes& mode_word);

// The three steps that make uninst.exe from the program's own file; false when the image
// or its field could not be written, and then nothing is changed in a file that stood there.
bool write_uninstaller_image(const Text& own_file, const Text& target, const Bytes& icon_file);
