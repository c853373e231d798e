#pragma once
// The work directory into which the configuration archive is unpacked.
#include "package/setup_state.h"
#include "platform/bytes.h"

// A new directory in the temp folder that this run made itself, ending in "\"; empty
// when none can be made (the temp folder missing, unwritable or not known).
Text make_work_directory();

// Writes the archive as data.7z into a fresh work directory and unpacks it there.
// Without a work directory nothing is written anywhere and work_dir keeps its value:
// the run goes on as for a package without configuration.
void unpack_config_archive(SetupState& state, const Bytes& archive);

// Deletes the work directory with its contents, but only one this run made, and never
// the program's own directory.
void delete_work_dir(SetupState& state);
