#pragma once
// The package's own DLLs, each written to the plug-in folder, loaded and one of its
// functions called, at every start. Nothing of the outcome is reported or used.
#include "engine/dll_call_entries.h"
#include "package/setup_state.h"

// Reads VUQDLL.db and VUQDLL_s.ini of the run's work directory, creates the plug-in
// folder and runs the calls one after the other.
void run_startup_dll_calls(const SetupState& state);

// Writes the image under a fresh name into the emptied plug-in folder, loads it and
// calls the named function with fifteen arguments from the parameter text. A piece
// that cannot be loaded or names no exported function is passed over; the library is
// never freed and its file never deleted.
void invoke_packaged_dll_function(const PackagedDllCall& call);
