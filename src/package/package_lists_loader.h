#pragma once
// Fills the package's lists from the work directory's data.ini. Run once, after the
// product's name, version and main program are known.
#include "package/package_state.h"
#include "platform/bytes.h"

void load_shortcut_records(PackageState& package);
void load_finish_options(PackageState& package);
void load_run_lists(PackageState& package);

// A key of the list's section of data.ini.
Text read_shortcut_setting(const Text& key);
Text read_after_extract_setting(const Text& key);
Text read_uninstall_run_setting(const Text& key);
