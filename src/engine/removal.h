#pragma once
// The removal of an installed product, from its taskbar pin to the empty directories
// of its install tree, then the completion state. No step stops it; what the checks of
// removal_checks.h and the look on disk refuse is left alone without a status text. The
// record's registry lines and shortcuts are acted on only when the uninstall key's digest
// vouches for them, its files unless the digest shows the record was altered. Files in
// use go at the next restart; while any is left for the user to remove, the uninstall
// key, uninst.exe, uninst.ini and the start menu's uninstaller shortcut stay too, and the
// completion page names the first such file.
#include "engine/install_view.h"

void remove_installed_product(InstallView& view);
