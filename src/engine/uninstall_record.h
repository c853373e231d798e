#pragma once
// The uninstall record, the uninstall key and uninst.exe, made once the payload and the
// shortcuts are in place.
#include "engine/install_run.h"
#include "platform/bytes.h"

// [墨砾软件卸载配置] of uninst.ini, the uninstall key's seven values, the status text,
// uninst.exe, then the registry list. Reads install_path and the package's settings,
// shortcuts and pictures; nothing is reported.
void create_uninstaller(const InstallRun& run);
