#pragma once
// The only road by which the program unpacks archives: one command text per run,
// handed to the archiver library.
#include "package/archiver_progress.h"

// Creates the target directory's missing levels, then extracts the archive ("x" keeps
// folders, "e" drops them); file_list is comma-separated, empty for every file. True
// when the library reports success. The handler, if any, is called for every report;
// with a handler the window's messages go on being dispatched during the run, so the
// caller must expect any event handler to run inside it. False at once, with nothing
// done, while another run is in progress.
bool run_archiver_command(const Text& archive_path, const Text& target_directory, bool without_paths,
                          const Text& password, ExtractProgressHandler progress_handler, const Text& file_list);

// The same, and message receives what a failure means in the user's words, naming the
// file or folder that failed (archiver_failure.h); empty on success.
bool run_archiver_command(const Text& archive_path, const Text& target_directory, bool without_paths,
                          const Text& password, ExtractProgressHandler progress_handler, const Text& file_list,
                          Text& message);
