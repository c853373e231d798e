#pragma once
// Fills the process-wide package lists from the work directory's data.ini. Run once,
// after the product's name, version and main program are known.
#include "platform/bytes.h"

void load_shortcut_records();
void load_finish_options();
void load_run_lists();

// A key of the list's section of data.ini.
Text read_shortcut_setting(const Text& key);
Text read_after_extract_setting(const Text& key);
Text read_uninstall_run_setting(const Text& key);
