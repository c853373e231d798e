#pragma once
#include "platform/bytes.h"

// The directory the directory field offers: an earlier installation's, which is its
// UninstallString less every "\uninst.exe" (case-sensitive, anywhere), else the
// package's default.
Text offered_install_directory(const Text& uninstall_string, const Text& default_directory);
