#pragma once
// Applying the package's registry list at install time.
#include <cstdint>

#include "engine/install_run.h"

// Replaces "%InstallPath%" in the list (kept so), writes its values, starts the imports
// of its "file" entries, records the values to delete in 卸载注册表 of uninst.ini when
// the list is not empty, and stores the skin in the uninstall key as z皮肤 in every case.
void apply_registry_entries(const InstallRun& run);

// Each "file" entry is imported from a file of its own in the temp folder, so an import
// still running never reads the next entry's data. This waits, handling window
// messages, until the started imports have ended or the time is up, and deletes the
// files of those that ended. The install road calls it when the installation is done.
void finish_registry_imports(std::uint32_t max_wait_ms);
