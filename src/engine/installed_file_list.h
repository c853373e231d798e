#pragma once
// The uninstall file list: every extracted file, then uninst.ini and uninst.exe, stored
// as the named section 卸载路径 of uninst.ini (replaced when an earlier install left one);
// then the digest of the whole record's removal lists in the product's uninstall key.
#include "engine/install_run.h"

void write_installed_file_list(const InstallRun& run);
